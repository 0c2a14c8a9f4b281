// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScreenFit.h"

#include <algorithm>

namespace halvex {

QSize FittedWindowSize(QSize full, QSize room, int scrollBarExtent) {
    bool across = full.width() > room.width();
    bool down = full.height() > room.height();
    // A scroll bar along one side takes room from the other, which may then need one too.
    if (across && !down)
        down = full.height() + scrollBarExtent > room.height();
    if (down && !across)
        across = full.width() + scrollBarExtent > room.width();
    const int width = full.width() + (down ? scrollBarExtent : 0);
    const int height = full.height() + (across ? scrollBarExtent : 0);
    return {across ? std::max(1, room.width()) : width, down ? std::max(1, room.height()) : height};
}

} // namespace halvex
