// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Waveform.h"

#include <QGroupBox>

#include <array>
#include <vector>

class QRadioButton;

namespace halvex {

// The "Waveform" frame (Frame5): three exclusive option buttons, Square (Option1), Sine (Option2) and
// Triangle (Option3), each with its caption as a label beside it.
class WaveformPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit WaveformPanel(QWidget* parent);

    // The selected button; None when a file cleared all three.
    Waveform waveform() const;

    // The button of a waveform other than None.
    QRadioButton* button(Waveform waveform) const;

    // The panel's controls that a channel's open control box disables.
    const std::vector<QWidget*>& lockedControls() const { return locked_; }
    // The panel's controls in the order Tab visits them.
    std::vector<QWidget*> tabOrder() const;

private:
    std::vector<QWidget*> locked_;
    std::array<QRadioButton*, 3> buttons_{}; // Option1 to Option3, in WaveformButton order
};

} // namespace halvex
