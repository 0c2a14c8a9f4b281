#pragma once

#include "database/OptionPresets.h"
#include "database/ProgramOptions.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace halvex {

// The "Program Options" frame (Frame6): the multiplier, the three repeat fields, the duty cycle, the
// 4 Hz gate, the Apply pattern, the duplicate skip and the three "Optimize for" presets.
class ProgramOptionsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ProgramOptionsPanel(QWidget* parent);

    // The panel's part of the options; the waveform is the Waveform frame's.
    void readInto(ProgramOptions& options) const;
    void showOptions(const ProgramOptions& options);

    QLineEdit* field(const char* control) const;
    QComboBox* applyList() const { return apply_; }
    QLabel* gateLabel() const { return gateLabel_; }

signals:
    // The text of Text2, Text3 or Text4 changed: by typing, by a preset or by the program.
    void repeatsChanged();
    void presetClicked(halvex::Preset preset);

private:
    QComboBox* apply_;
    QCheckBox* gate_;
    QCheckBox* skipDuplicates_;
    QLabel* gateLabel_;
};

} // namespace halvex
