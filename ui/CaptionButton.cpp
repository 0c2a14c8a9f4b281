// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CaptionButton.h"

#include "ui/TextFit.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace halvex {

QRect CaptionButton::captionArea(const QStyleOptionButton& option) const {
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The contents rectangle keeps the style's margins; a caption that needs them all gets them.
    return area.marginsAdded(QMargins(2, 0, 2, 0)).intersected(rect());
}

QRect CaptionButton::captionRoom() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return captionArea(option).marginsRemoved(QMargins(2, 1, 2, 1));
}

QFont CaptionButton::captionFont() const {
    // A translated caption can hold a word longer than the button is wide; rather than cut it, the
    // caption is drawn a little smaller until it fits.
    return FittingFont(font(), captionRoom(), CaptionFlags, text());
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);

    QRect area = captionArea(option);
    if (isDown())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    p.setFont(captionFont());
    p.drawItemText(area, CaptionFlags, palette(), isEnabled(), caption, QPalette::ButtonText);
}

} // namespace halvex
