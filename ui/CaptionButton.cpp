#include "ui/CaptionButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace halvex {

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    // The contents rectangle keeps the style's margins; a caption that needs them all gets them.
    area = area.marginsAdded(QMargins(2, 0, 2, 0)).intersected(rect());
    p.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), caption,
                   QPalette::ButtonText);
}

} // namespace halvex
