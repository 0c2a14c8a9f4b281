// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowRecords.h"

#include "i18n/LanguageList.h"
#include "support/ProgramInfo.h"
#include "support/TextFile.h"
#include "ui/AdvancedMenu.h"
#include "ui/ClientPanel.h"
#include "ui/DatabasePanel.h"
#include "ui/LanguagePanel.h"
#include "ui/MainWindow.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/WaveformPanel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

namespace halvex {

// The configuration keeps every option button, the hidden language option the last of them.
static_assert(OptionButtonCount == UnsupportedLanguageOption);

// A waveform other than None needs one call, since checking an auto-exclusive button makes Qt
// clear its siblings. None has no button, so each of the three is cleared in turn: with Sine
// checked, the Square and Triangle passes change nothing and the Sine pass empties the group.
void ShowWaveform(WaveformPanel& panel, Waveform waveform) {
    if (waveform != Waveform::None) {
        panel.button(waveform)->setChecked(true);
        return;
    }
    for (Waveform w : {Waveform::Square, Waveform::Sine, Waveform::Triangle}) {
        // An exclusive button cannot be cleared on its own; it steps out of the group for a moment.
        QRadioButton* option = panel.button(w);
        // The flag is put back as it was found; left off, a later choice would no longer clear
        // this button and two waveforms could stand checked together.
        const bool exclusive = option->autoExclusive();
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(exclusive);
    }
}

Configuration ConfigurationFromWindow(const MainWindow& window, const QString& workingFolder) {
    Configuration c;
    c.versionNumber = VersionText();
    // The name is matched whatever its case. Without such a file, fileDateTime keeps the value a
    // new Configuration starts with.
    const QFileInfo catalogue(FindFileNoCase(workingFolder, QStringLiteral("Frequencies.csv")));
    if (catalogue.exists())
        c.fileDateTime = QLocale::system().toString(catalogue.lastModified(), QLocale::ShortFormat);
    window.databasePanel()->readSettings(c);
    c.options = window.currentOptions();
    window.languagePanel()->readSettings(c);
    window.advancedMenu()->readSettings(c);
    return c;
}

void FillConfigurationFields(MainWindow& window, ProgramSelection& selection, const Configuration& c) {
    // The selection is emptied before any control changes, so a control that reacts to its new
    // value no longer meets the previous program's lists.
    ClearSelection(selection);
    window.clientPanel()->showSelection({});
    window.databasePanel()->showSettings(c);
    window.showOptions(c.options);
    ShowWaveform(*window.waveformPanel(), c.options.waveform);
    window.languagePanel()->showSettings(c);
    window.advancedMenu()->showSettings(c);
}

ChannelOptions ChannelOptionsFromWindow(const MainWindow& window, const ProgramSelection& selection) {
    ChannelOptions o;
    o.options = window.currentOptions();
    window.clientPanel()->readSettings(o);
    // The program lists come from the selection, not from a panel; ShowChannelOptions puts the
    // same four fields back.
    o.setNames = selection.names;
    o.setRows = selection.rows;
    o.setFrequencies = selection.frequencies;
    o.steps = selection.steps;
    return o;
}

void ShowChannelOptions(MainWindow& window, ProgramSelection& s, const ChannelOptions& o) {
    window.showOptions(o.options);
    ShowWaveform(*window.waveformPanel(), o.options.waveform);
    window.clientPanel()->showSettings(o);
    // Assigned after the controls have taken their values: whatever their reactions left in these
    // four fields gives way to the lists kept in the record.
    s.names = o.setNames;
    s.rows = o.setRows;
    s.frequencies = o.setFrequencies;
    s.steps = o.steps;
    window.clientPanel()->showSelection(s.names);
}

// The captions are read from the labels at the time of the call, so the log uses the wording then
// on display.
RunLogCaptions RunLogCaptionsFrom(const MainWindow& window) {
    const ProgramOptionsPanel& options = *window.optionsPanel();
    RunLogCaptions c;
    c.multiplier = options.multiplierCaption()->text();
    c.repeatFrequency = options.repeatEachFrequencyCaption()->text();
    c.repeatSet = options.repeatEachSetCaption()->text();
    c.repeatProgram = options.repeatProgramCaption()->text();
    c.duty = options.dutyCycleCaption()->text();
    return c;
}

} // namespace halvex
