// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace halvex {

// A label of the forms: its caption keeps to the label's place and size. A translated caption that is
// longer than the place is drawn a little smaller, as the command buttons' captions are, down to the
// smallest readable size.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Where the caption is drawn, the alignment and wrapping it is drawn with, and the font it is drawn
    // in at the label's present size.
    QRect captionRoom() const;
    int captionFlags() const;
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace halvex
