#pragma once

#include <QPushButton>

namespace halvex {

// A command button whose caption wraps onto further lines when it is wider than the button, as the
// forms' captions expect ("Add Custom Frequency" stands on two lines of its narrow button).
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace halvex
