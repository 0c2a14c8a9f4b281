// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramOptionsPanel.h"

#include "database/ApplyTable.h"
#include "ui/FormBuilder.h"
#include "ui/WidgetColours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace halvex {

namespace {

// Builds the option frame from a table of named controls and carries their values to and from a
// ProgramOptions. The names in the table are the keys to all else here: captions, member pointers,
// the lock list and the tab order find their widgets by them, so a renamed control must be renamed
// in each place. The constructor creates the controls first and then looks them up; readInto and
// showOptions work on the pointers it stored. Texts pass through unparsed, and edits of the repeat
// fields and clicks on the preset buttons leave as signals.
const ControlSpec Controls[] = {
    {Kind::Label, "Label52", 120, 360, 2160, 255, "Frequency Multiplier"},
    {Kind::TextBox, "Text14", 2280, 360, 735, 285, "1"},
    {Kind::Label, "Label10", 120, 600, 2160, 255, "Repeat every frequency"},
    {Kind::TextBox, "Text2", 2280, 600, 735, 285, "1"},
    {Kind::Label, "Label11", 3120, 600, 375, 255, "X"},
    {Kind::Label, "Label12", 120, 840, 2160, 255, "Repeat each  frequency set"},
    {Kind::TextBox, "Text3", 2280, 840, 735, 285, "1"},
    {Kind::Label, "Label13", 3120, 840, 375, 255, "X"},
    {Kind::Label, "Label14", 120, 1080, 2160, 255, "Repeat complete program"},
    {Kind::TextBox, "Text4", 2280, 1080, 735, 285, "0"},
    {Kind::Label, "Label15", 3120, 1080, 375, 255, "X"},
    {Kind::Label, "Label49", 120, 1320, 2160, 255, "Duty Cycle"},
    {Kind::TextBox, "Text11", 2280, 1320, 735, 285, "50"},
    {Kind::Label, "Label50", 3120, 1320, 375, 255, "%"},
    {Kind::CheckBox, "Check6", 120, 1560, 255, 255},
    {Kind::Label, "Label47", 360, 1560, 3135, 255, "4 Hz Gate"},
    {Kind::Label, "Label8", 120, 1920, 480, 255, "Apply"},
    // 2955 wide rather than 2895: the longest pattern names ("Octal Harmonics 12 Stage Wobble") need
    // the 60 twips more to stand whole in the closed list.
    {Kind::DropDown, "Combo2", 600, 1890, 2955, 315},
    {Kind::CheckBox, "Check13", 120, 2280, 255, 255},
    {Kind::Label, "Label36", 360, 2280, 3195, 255, "Skip Concurrent Duplicate Frequencies"},
    {Kind::Label, "Label29", 120, 2640, 960, 255, "Optimize for"},
    {Kind::Button, "Command9", 1080, 2640, 735, 255, "Contact"},
    {Kind::Button, "Command6", 1920, 2640, 735, 255, "Plasma"},
    {Kind::Button, "Command15", 2760, 2640, 735, 255, "Remote"},
};

// Each pair gives the field first and then the label that names it. The check boxes are in the
// list too, since their table entries carry no text and their words stand in a separate label.
const CaptionPair Captions[] = {
    {"Text14", "Label52"}, {"Text2", "Label10"},  {"Text3", "Label12"}, {"Text4", "Label14"},
    {"Text11", "Label49"}, {"Check6", "Label47"}, {"Combo2", "Label8"}, {"Check13", "Label36"},
};
// The units after the fields ("X" times, "%"): each is a second label of its field, after its caption,
// so that a screen reader reads the field's caption and its unit together.
const CaptionPair Units[] = {
    {"Text2", "Label11"}, {"Text3", "Label13"}, {"Text4", "Label15"}, {"Text11", "Label50"}};

} // namespace

ProgramOptionsPanel::ProgramOptionsPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Program Options"), parent) {
    setObjectName(QStringLiteral("Frame6"));
    // This must come first: the captions and the lookups below find the controls by name.
    BuildControls(this, Controls);
    TieCaptions(this, Captions);
    TieCaptions(this, Units);
    SetBackground(this, colours::LightGreen);

    apply_ = Control<QComboBox>(this, "Combo2");
    // The position of a name in this list is what ProgramOptions stores as applyPattern, so the
    // order carries meaning.
    apply_->addItems(ApplyPatternNames());
    apply_->setCurrentIndex(0);
    gate_ = Control<QCheckBox>(this, "Check6");
    skipDuplicates_ = Control<QCheckBox>(this, "Check13");
    gateLabel_ = Control<QLabel>(this, "Label47");
    multiplier_ = Control<QLineEdit>(this, "Text14");
    repeatEachFrequency_ = Control<QLineEdit>(this, "Text2");
    repeatEachSet_ = Control<QLineEdit>(this, "Text3");
    repeatProgram_ = Control<QLineEdit>(this, "Text4");
    dutyCycle_ = Control<QLineEdit>(this, "Text11");
    multiplierCaption_ = Control<QLabel>(this, "Label52");
    repeatEachFrequencyCaption_ = Control<QLabel>(this, "Label10");
    repeatEachSetCaption_ = Control<QLabel>(this, "Label12");
    repeatProgramCaption_ = Control<QLabel>(this, "Label14");
    dutyCycleCaption_ = Control<QLabel>(this, "Label49");
    // The frame leads the list, followed by all 24 controls of the table. In Qt a child disabled
    // by its own call stays disabled when only its parent is enabled again, so unlocking has to go
    // through the same list as locking.
    locked_.push_back(this);
    for (const char* name :
         {"Text2",   "Text3",   "Text4",   "Text11",  "Text14",  "Combo2",   "Check6",   "Check13",
          "Label8",  "Label10", "Label11", "Label12", "Label13", "Label14",  "Label15",  "Label29",
          "Label36", "Label47", "Label49", "Label50", "Label52", "Command6", "Command9", "Command15"})
        locked_.push_back(Control<QWidget>(this, name));

    // textChanged also fires for setText, which textEdited would not, so values set by code are
    // reported as well. Setting the same text again emits nothing.
    for (QLineEdit* repeat : {repeatEachFrequency_, repeatEachSet_, repeatProgram_})
        connect(repeat, &QLineEdit::textChanged, this, &ProgramOptionsPanel::repeatsChanged);

    for (Preset preset : {Preset::Contact, Preset::Plasma, Preset::Remote}) {
        auto* button = findChild<QPushButton*>(PresetButton(preset));
        Q_ASSERT(button);
        // The preset is captured by value because the loop variable is gone by the time a button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, preset] { emit presetClicked(preset); });
    }
}

// Writes only the fields named here and leaves the rest of options as the caller filled them. The
// texts are taken as typed, with no check of range or number.
void ProgramOptionsPanel::readInto(ProgramOptions& options) const {
    options.multiplier = multiplier_->text();
    options.repeatEachFrequency = repeatEachFrequency_->text();
    options.repeatEachSet = repeatEachSet_->text();
    options.repeatProgram = repeatProgram_->text();
    options.dutyCycle = dutyCycle_->text();
    options.gate4Hz = CheckBoxState(gate_);
    options.applyPattern = apply_->currentIndex();
    options.skipDuplicates = CheckBoxState(skipDuplicates_);
}

void ProgramOptionsPanel::showOptions(const ProgramOptions& options) {
    ShowCheckBoxState(gate_, options.gate4Hz);
    ShowCheckBoxState(skipDuplicates_, options.skipDuplicates);
    // In the order the form lists them, which is the order their reactions run in.
    multiplier_->setText(options.multiplier);
    // Each changed repeat text emits repeatsChanged at once, while the later fields still hold
    // their old text. Going from 1, 1, 0 to 2, 3, 4, the listeners see 2, 1, 0, then 2, 3, 0, then
    // 2, 3, 4.
    repeatEachFrequency_->setText(options.repeatEachFrequency);
    repeatEachSet_->setText(options.repeatEachSet);
    repeatProgram_->setText(options.repeatProgram);
    dutyCycle_->setText(options.dutyCycle);
    // An index outside the list keeps the present choice; passing on -1 would leave the drop-down
    // with nothing chosen.
    if (options.applyPattern >= 0 && options.applyPattern < apply_->count())
        apply_->setCurrentIndex(options.applyPattern);
}

int CheckBoxState(const QCheckBox* box) {
    if (!box)
        return 0;
    // The greyed state is tested first because isChecked is also true for it, so a 2 would
    // otherwise read as 1.
    return box->checkState() == Qt::PartiallyChecked ? 2 : (box->isChecked() ? 1 : 0);
}

// Any state other than 1 or 2 clears the box. Unlike CheckBoxState, this needs a box that exists.
void ShowCheckBoxState(QCheckBox* box, int state) {
    if (state == 2)
        box->setTristate(true);
    box->setCheckState(state == 2 ? Qt::PartiallyChecked : (state == 1 ? Qt::Checked : Qt::Unchecked));
}

// Reads the drop-down itself, so names set by showApplyNames come back as shown.
QStringList ProgramOptionsPanel::applyNames() const {
    QStringList names;
    for (int i = 0; i < apply_->count(); ++i)
        names.append(apply_->itemText(i));
    return names;
}

// The shorter of the two lists sets the end: three names for five entries rename entries 0 to 2
// and leave the others as they are.
void ProgramOptionsPanel::showApplyNames(const QStringList& names) {
    // Entry by entry, so that the chosen pattern stays chosen.
    for (int i = 0; i < apply_->count() && i < names.size(); ++i)
        apply_->setItemText(i, names[i]);
}

// The presets follow their places from left to right (1080, 1920, 2760), not the numbers in their
// names.
std::vector<QWidget*> ProgramOptionsPanel::tabOrder() const {
    return ControlsNamed(this, {"Text14", "Text2", "Text3", "Text4", "Text11", "Check6", "Combo2", "Check13",
                                "Command9", "Command6", "Command15"});
}

} // namespace halvex
