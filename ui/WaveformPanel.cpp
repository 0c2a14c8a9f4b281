// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WaveformPanel.h"

#include "ui/FormBuilder.h"
#include "ui/WidgetColours.h"

#include <QRadioButton>

namespace halvex {

namespace {

// Lays out three option buttons whose captions are separate labels, tied to them by name. The
// constructor stores the buttons in order, and button() and waveform() translate between a button
// number from 1 to 3 and an array slot from 0 to 2. A waveform numbered 0 gives nullptr, and no
// checked button gives Waveform::None.
const ControlSpec Controls[] = {
    {Kind::OptionButton, "Option1", 120, 360, 255, 255},
    {Kind::Label, "Label26", 480, 360, 720, 255, "Square"},
    {Kind::OptionButton, "Option2", 120, 600, 255, 255},
    {Kind::Label, "Label27", 480, 600, 720, 255, "Sine"},
    {Kind::OptionButton, "Option3", 120, 840, 255, 255},
    {Kind::Label, "Label28", 480, 840, 720, 255, "Triangle"},
};

const CaptionPair Captions[] = {{"Option1", "Label26"}, {"Option2", "Label27"}, {"Option3", "Label28"}};

} // namespace

WaveformPanel::WaveformPanel(QWidget* parent) : QGroupBox(QStringLiteral("Waveform"), parent) {
    setObjectName(QStringLiteral("Frame5"));
    BuildControls(this, Controls);
    TieCaptions(this, Captions);
    SetBackground(this, colours::LightGreen);
    buttons_ = {Control<QRadioButton>(this, "Option1"), Control<QRadioButton>(this, "Option2"),
                Control<QRadioButton>(this, "Option3")};
    // button() reads buttons_, so the array must be filled before this call.
    button(Waveform::Square)->setChecked(true);
    // The frame itself is listed along with its six children, seven entries in all.
    locked_.push_back(this);
    for (const char* name : {"Option1", "Option2", "Option3", "Label26", "Label27", "Label28"})
        locked_.push_back(Control<QWidget>(this, name));
}

QRadioButton* WaveformPanel::button(Waveform waveform) const {
    const int n = WaveformButton(waveform);
    return n == 0 ? nullptr : buttons_[std::size_t(n - 1)];
}

Waveform WaveformPanel::waveform() const {
    for (int n = 1; n <= 3; ++n)
        if (buttons_[std::size_t(n - 1)]->isChecked())
            return WaveformOfButton(n);
    return Waveform::None;
}

std::vector<QWidget*> WaveformPanel::tabOrder() const {
    return {buttons_.begin(), buttons_.end()};
}

} // namespace halvex
