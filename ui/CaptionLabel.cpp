// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CaptionLabel.h"

#include "ui/TextFit.h"

#include <QPainter>
#include <QStyle>

namespace halvex {

// Paints a caption in the label's own font while it fits and in the fitted font otherwise. The
// test, the fitting and the drawing share one rectangle and one set of flags, so they agree.
QRect CaptionLabel::captionRoom() const {
    const int m = margin();
    return contentsRect().marginsRemoved(QMargins(m, m, m, m));
}

int CaptionLabel::captionFlags() const {
    return int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
}

QFont CaptionLabel::captionFont() const {
    return FittingFont(font(), captionRoom(), captionFlags(), text());
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    const QString caption = text();
    if (caption.isEmpty() || TextFits(font(), captionRoom(), captionFlags(), caption)) {
        QLabel::paintEvent(event);
        return;
    }
    // QLabel::paintEvent is not called on this path, or the caption would be painted twice.
    QPainter p(this);
    p.setFont(captionFont());
    style()->drawItemText(&p, captionRoom(), captionFlags(), palette(), isEnabled(), caption,
                          foregroundRole());
}

} // namespace halvex
