// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/CategoryBoxes.h"
#include "database/DatabaseBrowser.h"
#include "database/FrequencyDatabase.h"
#include "database/ProgramOptions.h"
#include "database/ProgramSelection.h"

#include <QString>
#include <QStringList>

namespace halvex {

class Dialogs;
class LanguageTable;

// What the operator browses by: the ticked category boxes and the search text (Text1).
struct BrowseFilter {
    CategoryBoxes boxes;
    QString searchText;
};

// What the browsing needs of the main window: what the operator set, and where its results show.
class BrowsingView {
public:
    virtual ~BrowsingView() = default;
    // The category boxes and the search text, as the operator has them now.
    virtual BrowseFilter browseFilter() const = 0;
    // The option fields and the waveform, as the operator has them now.
    virtual ProgramOptions currentOptions() const = 0;
    // The database list (List1, which makes only the lines it shows) and its count (Label3).
    virtual void showBrowseList(const FrequencyDatabase& database, const BrowserList& list) = 0;
    // The description of the set the operator clicked (Label17).
    virtual void showDescription(const QString& text) = 0;
    // The selection's names (List2) and the total run time (Label18) with its tooltip (empty: none).
    virtual void showAssembly(const QStringList& names, const QString& total,
                              const QString& totalToolTip) = 0;
    // The Advanced menu's "Reload Database" (Command17).
    virtual void setReloadEnabled(bool enabled) = 0;
};

// The database browser, the selection of sets and the assembly of their steps: the catalogue read from
// the working folder, the list the operator's boxes and search text make of it, the sets picked from it
// and the total run time they add up to. The window hands the operator's events here and shows what
// comes back through BrowsingView.
class Browsing {
public:
    Browsing(const LanguageTable& language, Dialogs& dialogs, BrowsingView& view, QString workingFolder);

    // The folder the database files are read from.
    void setWorkingFolder(const QString& folder) { workingFolder_ = folder; }

    // Loads the database files and rebuilds the list.
    void ReloadDatabase();
    // "Reload Database" (Command17): the same with the button disabled meanwhile. The custom-set window's
    // reload runs it too.
    void ReloadFromMenu();
    // Rebuilds List1, its row map and Label3 from the database, the boxes and the search text: after
    // every box click and every change of the search text.
    void RebuildDatabaseList();
    // The operator clicked line `line` of the list: its set's description is shown.
    void ClickLine(int line);
    // The operator double-clicked line `line` (or pressed Return on it): its set joins the selection.
    void PickLine(int line);
    // The operator removed entry `entry` of the selection (List2).
    void RemoveEntry(int entry);

    // Rebuilds the step list and Label18 from the selection and the repeat fields, and shows List2.
    void Reassemble();
    // Empties the selection and reassembles (a total of 0).
    void ClearSelectedPrograms();

    const FrequencyDatabase& database() const { return database_; }
    const BrowserList& browserList() const { return browserList_; }
    const ProgramSelection& selection() const { return selection_; }
    // The lists themselves, for the channel files that fill them record by record. Reassemble() shows
    // the result.
    ProgramSelection& editSelection() { return selection_; }

private:
    const LanguageTable& language_;
    Dialogs& dialogs_;
    BrowsingView& view_;
    QString workingFolder_;

    FrequencyDatabase database_;
    BrowserList browserList_;
    ProgramSelection selection_;
};

} // namespace halvex
