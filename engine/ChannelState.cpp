// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ChannelState.h"

namespace halvex {

// Builds the caption counting from one: index 4, percent 50 gives 5 above 50%.
QString ChannelCaption(int channelIndex, int percent) {
    return QString::number(channelIndex + 1) + u'\n' + QString::number(percent) + u'%';
}

} // namespace halvex
