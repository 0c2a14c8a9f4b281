// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TextFit.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>

namespace halvex {

double ShownPoints(const QFont& font) {
    return QFontInfo(font).pointSizeF();
}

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
    // A font that already stands below the floor keeps its own size.
    const double smallest = std::min(ShownPoints(shown), floor);
    while (!TextFits(shown, room, flags, text)) {
        QFont smaller = shown;
        smaller.setPointSizeF(size - 0.5);
        if (size - 0.5 <= 0 || ShownPoints(smaller) < smallest - 0.001)
            break;
        size -= 0.5;
        shown = smaller;
    }
    return shown;
}

} // namespace halvex
