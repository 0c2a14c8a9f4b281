// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/OptionPresets.h"
#include "database/ProgramOptions.h"

#include <QGroupBox>

#include <vector>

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
    // The Apply drop-down's entries as it shows them.
    QStringList applyNames() const;
    // The Apply drop-down's entries take these names, in slot order; the chosen entry stays chosen.
    void showApplyNames(const QStringList& names);

    QLineEdit* multiplierField() const { return multiplier_; }                   // Text14
    QLineEdit* repeatEachFrequencyField() const { return repeatEachFrequency_; } // Text2
    QLineEdit* repeatEachSetField() const { return repeatEachSet_; }             // Text3
    QLineEdit* repeatProgramField() const { return repeatProgram_; }             // Text4
    QLineEdit* dutyCycleField() const { return dutyCycle_; }                     // Text11
    QComboBox* applyList() const { return apply_; }                              // Combo2
    QCheckBox* gateBox() const { return gate_; }                                 // Check6
    QCheckBox* skipDuplicatesBox() const { return skipDuplicates_; }             // Check13
    QLabel* gateLabel() const { return gateLabel_; }

    // The captions of the fields, as the run log names them.
    QLabel* multiplierCaption() const { return multiplierCaption_; }                   // Label52
    QLabel* repeatEachFrequencyCaption() const { return repeatEachFrequencyCaption_; } // Label10
    QLabel* repeatEachSetCaption() const { return repeatEachSetCaption_; }             // Label12
    QLabel* repeatProgramCaption() const { return repeatProgramCaption_; }             // Label14
    QLabel* dutyCycleCaption() const { return dutyCycleCaption_; }                     // Label49

    // The panel's controls that a channel's open control box disables.
    const std::vector<QWidget*>& lockedControls() const { return locked_; }
    // The panel's controls in the order Tab visits them.
    std::vector<QWidget*> tabOrder() const;

signals:
    // The text of Text2, Text3 or Text4 changed: by typing, by a preset or by the program.
    void repeatsChanged();
    void presetClicked(halvex::Preset preset);

private:
    std::vector<QWidget*> locked_;
    QLineEdit* multiplier_;
    QLineEdit* repeatEachFrequency_;
    QLineEdit* repeatEachSet_;
    QLineEdit* repeatProgram_;
    QLineEdit* dutyCycle_;
    QComboBox* apply_;
    QCheckBox* gate_;
    QCheckBox* skipDuplicates_;
    QLabel* gateLabel_;
    QLabel* multiplierCaption_;
    QLabel* repeatEachFrequencyCaption_;
    QLabel* repeatEachSetCaption_;
    QLabel* repeatProgramCaption_;
    QLabel* dutyCycleCaption_;
};

// A check box's state as the settings files keep it: 0 clear, 1 ticked, 2 greyed; and such a state shown.
int CheckBoxState(const QCheckBox* box);
void ShowCheckBoxState(QCheckBox* box, int state);

} // namespace halvex
