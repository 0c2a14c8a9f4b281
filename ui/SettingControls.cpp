// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SettingControls.h"

#include "ui/AdvancedMenu.h"
#include "ui/ClientPanel.h"
#include "ui/DatabasePanel.h"
#include "ui/LanguagePanel.h"
#include "ui/MainWindow.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/WaveformPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace halvex {

// Gathers the widgets that records can address into one flat list, each entry keyed by the
// widget's objectName. The constructor walks the panels and add() files each control; find() then
// scans the list from the front. Names are read once, so they must be set before the table is
// built. The table holds plain pointers and deletes nothing.
SettingControls::SettingControls(const MainWindow& window) {
    const DatabasePanel& database = *window.databasePanel();
    for (int i = 0; i < 10; ++i)
        add(database.box(i));

    const ProgramOptionsPanel& options = *window.optionsPanel();
    add(options.repeatEachFrequencyField());
    add(options.repeatEachSetField());
    add(options.repeatProgramField());
    add(options.dutyCycleField());
    add(options.multiplierField());
    add(options.applyList());
    add(options.gateBox());
    add(options.skipDuplicatesBox());

    for (Waveform w : {Waveform::Square, Waveform::Sine, Waveform::Triangle})
        add(window.waveformPanel()->button(w));
    // The bound is inclusive, so this enters Rows + 1 option buttons.
    for (int row = 0; row <= LanguagePanel::Rows; ++row)
        add(window.languagePanel()->option(row));

    const ClientPanel& client = *window.clientPanel();
    add(client.notesField());
    add(client.namesField());
    add(client.emailsField());

    add(window.advancedMenu()->generatorCountField());
    add(window.advancedMenu()->refreshRateField());
}

void SettingControls::add(Control control) {
    // The pointer is followed here whichever type the variant holds, so a null control must not be
    // passed.
    const QString key = std::visit([](auto* w) { return w->objectName(); }, control);
    controls_.emplace_back(key, control);
}

const SettingControls::Control* SettingControls::find(QStringView key) const {
    // With a duplicate key the earliest entry wins. The address returned points into controls_, so
    // a later add() could leave it dangling.
    for (const auto& [name, control] : controls_)
        if (name == key)
            return &control;
    return nullptr;
}

} // namespace halvex
