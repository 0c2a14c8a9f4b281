// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TextFit.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>

namespace halvex {

bool TextFits(const QFont& font, const QRect& room, int flags, const QString& text) {
    const QFontMetrics metrics(font);
    const QRect needed = metrics.boundingRect(room, flags, text);
    if (needed.width() > room.width())
        return false;
    if (needed.height() <= room.height())
        return true;
    // A caption of one line may stand in a control lower than the line's spacing (the "+" of the
    // category boxes): what must fit then is the ink of its letters.
    return needed.height() < 2 * metrics.lineSpacing() &&
           metrics.tightBoundingRect(text).height() <= room.height();
}

QFont FittingFont(const QFont& font, const QRect& room, int flags, const QString& text, double floor) {
    QFont shown = font;
    qreal size = shown.pointSizeF() > 0 ? shown.pointSizeF() : QFontInfo(shown).pointSizeF();
    const qreal smallest = std::min<qreal>(size, floor);
    while (!TextFits(shown, room, flags, text) && size > smallest) {
        size = std::max(smallest, size - 0.5);
        shown.setPointSizeF(size);
    }
    return shown;
}

} // namespace halvex
