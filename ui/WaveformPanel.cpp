#include "ui/WaveformPanel.h"

#include "ui/FormBuilder.h"
#include "ui/WidgetColours.h"

#include <QRadioButton>

namespace halvex {

namespace {

const ControlSpec Controls[] = {
    {Kind::OptionButton, "Option1", 120, 360, 255, 255},
    {Kind::Label, "Label26", 480, 360, 720, 255, "Square"},
    {Kind::OptionButton, "Option2", 120, 600, 255, 255},
    {Kind::Label, "Label27", 480, 600, 720, 255, "Sine"},
    {Kind::OptionButton, "Option3", 120, 840, 255, 255},
    {Kind::Label, "Label28", 480, 840, 720, 255, "Triangle"},
};

} // namespace

WaveformPanel::WaveformPanel(QWidget* parent) : QGroupBox(QStringLiteral("Waveform"), parent) {
    setObjectName(QStringLiteral("Frame5"));
    BuildControls(this, Controls);
    SetBackground(this, colours::LightGreen);
    Control<QRadioButton>(this, "Option1")->setChecked(true);
}

Waveform WaveformPanel::waveform() const {
    if (Control<QRadioButton>(this, "Option2")->isChecked())
        return Waveform::Sine;
    if (Control<QRadioButton>(this, "Option3")->isChecked())
        return Waveform::Triangle;
    return Waveform::Square;
}

void WaveformPanel::setWaveform(Waveform waveform) {
    const char* name = waveform == Waveform::Sine       ? "Option2"
                       : waveform == Waveform::Triangle ? "Option3"
                                                        : "Option1";
    Control<QRadioButton>(this, name)->setChecked(true);
}

} // namespace halvex
