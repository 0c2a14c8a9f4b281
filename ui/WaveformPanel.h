#pragma once

#include "database/ProgramOptions.h"

#include <QGroupBox>

namespace halvex {

// The "Waveform" frame (Frame5): three exclusive option buttons, Square (Option1), Sine (Option2) and
// Triangle (Option3), each with its caption as a label beside it.
class WaveformPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit WaveformPanel(QWidget* parent);

    Waveform waveform() const;
    void setWaveform(Waveform waveform);
};

} // namespace halvex
