// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

class QStyleOptionButton;

namespace halvex {

// A command button whose caption wraps onto further lines when it is wider than the button, as the
// forms' captions expect ("Add Custom Frequency" stands on two lines of its narrow button).
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // Where the caption must fit, the alignment and wrapping it is drawn with, and the font it is drawn
    // in: the button's own, or smaller where a translated caption needs it.
    QRect captionRoom() const;
    static constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect captionArea(const QStyleOptionButton& option) const;
};

} // namespace halvex
