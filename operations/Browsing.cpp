// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/Browsing.h"

#include "database/DatabaseLoader.h"
#include "database/ProgramAssembly.h"

namespace halvex {

// The language, dialogs and view are kept as references and must outlive this object. Nothing is
// loaded here: the catalogue and list stay empty until ReloadDatabase().
Browsing::Browsing(const LanguageTable& language, Dialogs& dialogs, BrowsingView& view, QString workingFolder)
    : language_(language), dialogs_(dialogs), view_(view), workingFolder_(std::move(workingFolder)) {}

void Browsing::ReloadDatabase() {
    LoadDatabase(database_, workingFolder_, language_, dialogs_);
    // The list's lines lead to rows of the database, so the list has to be made again once the
    // database has changed.
    RebuildDatabaseList();
}

void Browsing::ReloadFromMenu() {
    view_.setReloadEnabled(false);
    ReloadDatabase();
    view_.setReloadEnabled(true);
}

void Browsing::RebuildDatabaseList() {
    const BrowseFilter filter = view_.browseFilter();
    // Kept as well as shown, because ClickLine() and PickLine() look up their line numbers in this
    // same list.
    browserList_ = RebuildList(database_, filter.boxes, filter.searchText, language_);
    view_.showBrowseList(database_, browserList_);
}

void Browsing::ClickLine(int line) {
    // A line without a description leaves the one on display as it is.
    if (const auto text = ClickedDescription(database_, browserList_, line))
        view_.showDescription(*text);
}

void Browsing::PickLine(int line) {
    const std::optional<int> row = RowOfLine(browserList_, line);
    // The program is assembled again only when the line has a row and PickSet() reports true.
    if (row && PickSet(selection_, database_, *row))
        Reassemble();
}

void Browsing::RemoveEntry(int entry) {
    if (RemoveSet(selection_, entry))
        Reassemble();
}

// Options are read from the view on every call, so the total follows the fields as they stand now.
void Browsing::Reassemble() {
    const ProgramTotal programTotal =
        AssembleProgram(selection_, database_, view_.currentOptions(), language_);
    QString total = programTotal.Label18;
    if (programTotal.cut)
        total += QStringLiteral("  (") + programTotal.cutNotice + u')';
    // A huge step count can make the notice longer than the label; the tooltip always holds all of it.
    view_.showAssembly(selection_.names, total, programTotal.cut ? total : QString());
}

void Browsing::ClearSelectedPrograms() {
    ClearSelection(selection_);
    Reassemble();
}

} // namespace halvex
