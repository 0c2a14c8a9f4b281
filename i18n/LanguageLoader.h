// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "i18n/LanguageFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace halvex {

class Dialogs;
class LanguageTable;

// A new caption for one label of the language panel.
struct PanelCaption {
    QString label; // objectName, e.g. "Label6"
    QString caption;
};

// What one language load asks of the window, in the order it is to be done.
struct LanguageLoad {
    // False when the working directory has no Languages/List.txt: then nothing at all changed (not even
    // the language table) and the window changes nothing either.
    bool listFound = false;
    // The panel labels the list file renames, top row first (fewer than fourteen for a short list).
    QList<PanelCaption> panelCaptions;
    // Set when the selected option was the hidden Option18: the operator has been told that it is not
    // supported, English was read in its place, and the window now selects this option (Option4).
    std::optional<int> selectOption;
    // False when the language file is missing or unreadable: every text stays as it was and Label3 and
    // Label44 are not composed again. The panel keeps showing the selected option.
    bool fileLoaded = false;
    // The control texts the file holds, in the loader's order; keys the file lacks are not here and the
    // controls keep their texts.
    QList<ControlText> controlTexts;
};

// Loads the language of the selected language option button (Option4 to Option18) from the Languages
// folder of the working directory (the folder and file names are found without regard to letter case)
// and stores its table texts in `table`. The only message is the one for the unsupported Option18.
//
// The window runs it at start-up right after the configuration file has been read, whenever the
// operator clicks one of Option4 to Option17, and when the configuration file selects a language
// option. It then applies the result:
//
//     const LanguageLoad load = LoadLanguage(workingDirectory, selectedOption, table, dialogs);
//     for (const PanelCaption& p : load.panelCaptions)
//         <the label named p.label>.setText(p.caption);
//     if (load.selectOption)
//         <Option *load.selectOption>.setChecked(true);   // without loading the language again
//     if (!load.fileLoaded)
//         return;
//     for (const ControlText& t : load.controlTexts)
//         apply t.text to t.key->window / target / control / property:
//           TextTarget::Control         the control named t.key->control in that window
//           TextTarget::Window          the window's own title
//           TextTarget::ChannelButtons  the tooltip of all 127 channel buttons, running channels too
//           TextTarget::GeneratorCaption  the control, when the key is the program's generator model's
//           TextProperty::Caption       a label's or button's text, a frame's title
//           TextProperty::ToolTipText   the tooltip
//     Label3.setText(DatabaseCountCaption(table, <number of database entries>));
//     Label44.setText(GeneratorCountCaption(table, <number of generators found>));
//
// Nothing is ever cleared: a key missing from the file keeps the text of the language loaded before,
// or the control's built-in text.
LanguageLoad LoadLanguage(const QString& workingDirectory, int selectedOption, LanguageTable& table,
                          Dialogs& dialogs);

// Label3 of the Advanced menu: MSG6, ": " and the number of database entries ("Database Entries: 0").
QString DatabaseCountCaption(const LanguageTable& table, qsizetype databaseEntries);

// Label44 of the Advanced menu after a language load: MSG11, " : " and the number of generators found
// ("Generators Found : 3").
QString GeneratorCountCaption(const LanguageTable& table, qsizetype generatorsFound);

} // namespace halvex
