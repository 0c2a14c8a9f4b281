#include "ui/CaptionButton.h"

#include <QFontInfo>
#include <QFontMetrics>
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
    // A translated caption can hold a word longer than the button is wide; rather than cut it, the
    // caption is drawn a little smaller until it fits.
    QFont shown = font();
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    for (int step = 0; step < 10; ++step) {
        const QRect room = area.marginsRemoved(QMargins(2, 1, 2, 1));
        const QRect needed = QFontMetrics(shown).boundingRect(room, flags, caption);
        if (needed.width() <= room.width() && needed.height() <= room.height())
            break;
        const qreal size = shown.pointSizeF() > 0 ? shown.pointSizeF() : QFontInfo(shown).pointSizeF();
        if (size <= 5.5)
            break;
        shown.setPointSizeF(size - 0.5);
    }
    p.setFont(shown);
    p.drawItemText(area, flags, palette(), isEnabled(), caption, QPalette::ButtonText);
}

} // namespace halvex
