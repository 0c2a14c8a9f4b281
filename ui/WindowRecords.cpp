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

namespace {

// The category boxes of the database panel in the order the configuration keeps them: Check1 to Check5,
// then Check7 to Check11.
QCheckBox* ConfigurationBox(const MainWindow& window, int index) {
    const QString name = QStringLiteral("Check%1").arg(index < 5 ? index + 1 : index + 2);
    for (int i = 0; i < 10; ++i)
        if (QCheckBox* box = window.databasePanel()->box(i); box->objectName() == name)
            return box;
    return nullptr;
}

QString PlainLines(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QString NotesText(const MainWindow& window) {
    QString text = window.clientPanel()->notes();
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

// The configuration keeps every option button, the hidden language option the last of them.
static_assert(OptionButtonCount == UnsupportedLanguageOption);

void ShowWaveform(WaveformPanel& panel, Waveform waveform) {
    if (waveform != Waveform::None) {
        panel.button(waveform)->setChecked(true);
        return;
    }
    for (Waveform w : {Waveform::Square, Waveform::Sine, Waveform::Triangle}) {
        // An exclusive button cannot be cleared on its own; it steps out of the group for a moment.
        QRadioButton* option = panel.button(w);
        const bool exclusive = option->autoExclusive();
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(exclusive);
    }
}

Configuration ConfigurationFromWindow(const MainWindow& window, const QString& workingFolder) {
    Configuration c;
    c.versionNumber = VersionText();
    const QFileInfo catalogue(FindFileNoCase(workingFolder, QStringLiteral("Frequencies.csv")));
    if (catalogue.exists())
        c.fileDateTime = QLocale::system().toString(catalogue.lastModified(), QLocale::ShortFormat);
    for (int i = 0; i < int(c.categoryBoxes.size()); ++i)
        c.categoryBoxes[std::size_t(i)] = CheckBoxState(ConfigurationBox(window, i));
    c.options = window.currentOptions();
    const LanguagePanel& languages = *window.languagePanel();
    for (int row = 0; row <= LanguagePanel::Rows; ++row)
        if (languages.option(row)->isChecked())
            c.languageOption = EnglishOption + row;
    c.generatorCount = window.advancedMenu()->generatorCountField()->text();
    c.refreshRate = window.advancedMenu()->refreshRateField()->text();
    return c;
}

void FillConfigurationFields(MainWindow& window, ProgramSelection& selection, const Configuration& c) {
    ClearSelection(selection);
    window.clientPanel()->showSelection({});
    for (int i = 0; i < int(c.categoryBoxes.size()); ++i)
        if (QCheckBox* box = ConfigurationBox(window, i))
            ShowCheckBoxState(box, c.categoryBoxes[std::size_t(i)]);
    window.showOptions(c.options);
    ShowWaveform(*window.waveformPanel(), c.options.waveform);
    if (c.languageOption != 0)
        window.languagePanel()->selectOption(c.languageOption);
    window.advancedMenu()->generatorCountField()->setText(c.generatorCount);
    window.advancedMenu()->refreshRateField()->setText(c.refreshRate);
}

ChannelOptions ChannelOptionsFromWindow(const MainWindow& window, const ProgramSelection& selection) {
    ChannelOptions o;
    o.options = window.currentOptions();
    o.notes = NotesText(window);
    o.names = window.clientPanel()->names();
    o.emails = window.clientPanel()->emails();
    const ProgramSelection& s = selection;
    o.setNames = s.names;
    o.setRows = s.rows;
    o.setFrequencies = s.frequencies;
    o.steps = s.steps;
    return o;
}

void ShowChannelOptions(MainWindow& window, ProgramSelection& s, const ChannelOptions& o) {
    window.showOptions(o.options);
    ShowWaveform(*window.waveformPanel(), o.options.waveform);
    ClientPanel& client = *window.clientPanel();
    client.setNames(o.names);
    client.setEmails(o.emails);
    client.setNotes(PlainLines(o.notes));
    s.names = o.setNames;
    s.rows = o.setRows;
    s.frequencies = o.setFrequencies;
    s.steps = o.steps;
    client.showSelection(s.names);
}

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
