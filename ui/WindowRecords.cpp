// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowRecords.h"

#include "i18n/LanguageList.h"
#include "support/ProgramInfo.h"
#include "support/TextFile.h"
#include "ui/AdvancedMenu.h"
#include "ui/ClientPanel.h"
#include "ui/MainWindow.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/SettingControls.h"
#include "ui/WaveformPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace halvex {

namespace {

// Carries settings between records and widgets. ApplyControlSetting() writes one record into the
// control its key names, or into a selection list, and the functions after it read the window back
// into plain structures for the configuration, a channel and the run log. Check box states travel
// as 0 for clear, 1 for checked and 2 for partially checked; a null box reads as 0.
int StateOf(const QCheckBox* box) {
    if (!box)
        return 0;
    return box->checkState() == Qt::PartiallyChecked ? 2 : (box->isChecked() ? 1 : 0);
}

// A null button counts as not selected, so a record key without a radio button is read as false.
bool Selected(const QRadioButton* option) {
    return option && option->isChecked();
}

// The result points into the selection itself, so the caller appends in place. Other names give
// nullptr.
QStringList* ListNamed(ProgramSelection& selection, QStringView name) {
    if (name == u"List2")
        return &selection.names;
    if (name == u"List3")
        return &selection.rows;
    if (name == u"List4")
        return &selection.frequencies;
    if (name == u"List5")
        return &selection.steps;
    return nullptr;
}

} // namespace

// Returns whether the setting was taken. An unknown key, a control of the wrong kind or a list
// index out of range gives false and leaves the controls as they were.
bool ApplyControlSetting(MainWindow& window, const ControlSetting& s) {
    using Action = ControlSetting::Action;
    // Appends go to the selection's lists and not to a widget of the table, so they are handled
    // before the key is looked up there.
    if (s.action == Action::Append) {
        QStringList* list = ListNamed(window.editSelection(), s.control);
        if (!list)
            return false;
        list->append(s.text);
        // Only the names are shown in the client panel. It is handed the whole list, so this
        // follows the append.
        if (s.control == u"List2")
            window.clientPanel()->showSelection(window.selection().names);
        return true;
    }
    const SettingControls& controls = window.settingControls();
    // Unknown keys end here. A known key of the wrong kind is turned down in its own case below,
    // where get() gives nullptr.
    if (!controls.find(s.control))
        return false;
    switch (s.action) {
    case Action::SetText:
        if (auto* field = controls.get<QLineEdit>(s.control)) {
            field->setText(s.text);
            return true;
        }
        // The field is given bare line feeds, and NotesText() turns them back: "a\r\nb" goes in as
        // "a\nb" and is read out as "a\r\nb".
        if (auto* notes = controls.get<QPlainTextEdit>(s.control)) {
            QString text = s.text;
            notes->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            return true;
        }
        return false;
    case Action::SetState:
        if (auto* box = controls.get<QCheckBox>(s.control)) {
            // Tristate is switched on for 2 and not switched off again here, so a box that once
            // received 2 keeps offering the third state to clicks.
            if (s.number == 2)
                box->setTristate(true);
            // Any number other than 1 or 2 clears the box.
            box->setCheckState(s.number == 2 ? Qt::PartiallyChecked
                                             : (s.number == 1 ? Qt::Checked : Qt::Unchecked));
            return true;
        }
        return false;
    case Action::Select:
        if (auto* option = controls.get<QRadioButton>(s.control)) {
            // Checking an auto-exclusive button unchecks its siblings, so no Clear has to come
            // first.
            option->setChecked(true);
            return true;
        }
        return false;
    case Action::Clear:
        if (auto* option = controls.get<QRadioButton>(s.control)) {
            // An exclusive button cannot be cleared on its own; step out of the group for a moment.
            const bool exclusive = option->autoExclusive();
            option->setAutoExclusive(false);
            option->setChecked(false);
            // The earlier value is put back, not simply true. Afterwards the whole group may stand
            // unchecked, which the waveform panel reports as None.
            option->setAutoExclusive(exclusive);
            return true;
        }
        return false;
    case Action::SelectIndex:
        if (auto* list = controls.get<QComboBox>(s.control)) {
            // With five entries, 4 is accepted and 5 refused. An empty list refuses every index,
            // and so is -1, which Qt would take as "no selection".
            if (s.number < 0 || s.number >= list->count())
                return false;
            list->setCurrentIndex(s.number);
            return true;
        }
        return false;
    case Action::Append:
        break;
    }
    return false;
}

QString NotesText(const MainWindow& window) {
    QString text = window.clientPanel()->notes();
    // Pairs are reduced to line feeds first, so that a carriage return is not doubled: "a\r\nb\nc"
    // becomes "a\nb\nc" and then "a\r\nb\r\nc". Replacing at once would give "a\r\r\nb".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

// The configuration keeps every option button, the hidden language option the last of them.
static_assert(OptionButtonCount == UnsupportedLanguageOption);

Configuration ConfigurationFromWindow(const MainWindow& window, const QString& workingFolder) {
    Configuration c;
    c.versionNumber = VersionText();
    const QFileInfo catalogue(FindFileNoCase(workingFolder, QStringLiteral("Frequencies.csv")));
    // The text follows the system's locale, so its form differs between machines. Without the
    // catalogue file the field keeps its initial value.
    if (catalogue.exists())
        c.fileDateTime = QLocale::system().toString(catalogue.lastModified(), QLocale::ShortFormat);
    // The category boxes and Check6 share one numbered run of records, and so do the waveform and the
    // language buttons: those are read by their record keys.
    const SettingControls& controls = window.settingControls();
    // Record keys count from 1 and slots from 0: Check1 goes to checks[0] and Check11 to
    // checks[10]. A key that finds no check box is stored as 0.
    for (int i = 0; i < 11; ++i)
        c.checks[std::size_t(i)] = StateOf(controls.get<QCheckBox>(QStringLiteral("Check%1").arg(i + 1)));
    // The same shift applies here: Option1 to Option3, the waveform buttons, fill options[0] to
    // options[2].
    for (int i = 0; i < OptionButtonCount; ++i)
        c.options[std::size_t(i)] =
            Selected(controls.get<QRadioButton>(QStringLiteral("Option%1").arg(i + 1)));
    const ProgramOptionsPanel& options = *window.optionsPanel();
    c.skipDuplicates = StateOf(options.skipDuplicatesBox());
    c.repeatEachFrequency = options.repeatEachFrequencyField()->text();
    c.repeatEachSet = options.repeatEachSetField()->text();
    c.repeatProgram = options.repeatProgramField()->text();
    c.generatorCount = window.advancedMenu()->generatorCountField()->text();
    c.refreshRate = window.advancedMenu()->refreshRateField()->text();
    c.dutyCycle = options.dutyCycleField()->text();
    c.multiplier = options.multiplierField()->text();
    // The index is -1 when nothing is selected in the list; ApplyControlSetting() refuses that
    // value if it comes back as a SelectIndex.
    c.applyPattern = options.applyList()->currentIndex();
    return c;
}

// Numeric fields are passed on as the text typed, without parsing or range checks. The pattern is
// kept as an index and the check boxes as their state numbers, unlike in RunLogWindowFrom().
ChannelOptions ChannelOptionsFromWindow(const MainWindow& window) {
    const ProgramOptionsPanel& options = *window.optionsPanel();
    ChannelOptions o;
    o.repeatEachFrequency = options.repeatEachFrequencyField()->text();
    o.repeatEachSet = options.repeatEachSetField()->text();
    o.repeatProgram = options.repeatProgramField()->text();
    o.notes = NotesText(window);
    o.names = window.clientPanel()->names();
    o.dutyCycle = options.dutyCycleField()->text();
    o.emails = window.clientPanel()->emails();
    o.multiplier = options.multiplierField()->text();
    o.applyPattern = options.applyList()->currentIndex();
    o.waveform = window.waveformPanel()->waveform();
    o.gate = StateOf(options.gateBox());
    o.skipDuplicates = StateOf(options.skipDuplicatesBox());
    // These four lists are the ones that Append settings fill under the names List2 to List5.
    const ProgramSelection& s = window.selection();
    o.setNames = s.names;
    o.setRows = s.rows;
    o.setFrequencies = s.frequencies;
    o.steps = s.steps;
    return o;
}

// Takes each option's caption from the window together with its value, so the captions are in the
// wording shown at the time of the call.
RunLogWindow RunLogWindowFrom(const MainWindow& window) {
    const ProgramOptionsPanel& options = *window.optionsPanel();
    RunLogWindow w;
    w.names = window.clientPanel()->names();
    w.emails = window.clientPanel()->emails();
    w.notes = NotesText(window);
    w.programs = window.selection().names;
    w.waveform = window.waveformPanel()->waveform();
    // States 1 and 2 both count as on here, so a partially checked box gives true.
    w.gate = StateOf(options.gateBox()) != 0;
    w.skipDuplicates = StateOf(options.skipDuplicatesBox()) != 0;
    w.multiplier = options.multiplierField()->text();
    w.multiplierCaption = options.multiplierCaption()->text();
    // The entry's text is taken here, not its index as in the other two structures.
    w.applyPattern = options.applyList()->currentText();
    w.repeatFrequencyCaption = options.repeatEachFrequencyCaption()->text();
    w.repeatFrequency = options.repeatEachFrequencyField()->text();
    w.repeatSetCaption = options.repeatEachSetCaption()->text();
    w.repeatSet = options.repeatEachSetField()->text();
    w.repeatProgramCaption = options.repeatProgramCaption()->text();
    w.repeatProgram = options.repeatProgramField()->text();
    w.dutyCaption = options.dutyCycleCaption()->text();
    w.duty = options.dutyCycleField()->text();
    return w;
}

} // namespace halvex
