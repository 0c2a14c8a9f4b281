// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/ProgramSelection.h"

#include "database/FrequencyDatabase.h"

namespace halvex {

bool PickSet(ProgramSelection& selection, const FrequencyDatabase& database, int row) {
    const std::optional<FrequencySet> set = database.row(row);
    if (!set)
        return false;
    selection.names.append(set->name + QStringLiteral(" (") + set->category + u')');
    selection.rows.append(QString::number(row));
    selection.frequencies.append(set->frequencies);
    return true;
}

bool RemoveSet(ProgramSelection& selection, int entry) {
    if (entry < 0 || entry >= selection.size())
        return false;
    // Only the length of names has been checked so far, so each other list is tested before its
    // removal.
    if (entry < selection.frequencies.size())
        selection.frequencies.removeAt(entry);
    if (entry < selection.rows.size())
        selection.rows.removeAt(entry);
    selection.names.removeAt(entry);
    return true;
}

bool ClearSelection(ProgramSelection& selection) {
    selection.names.clear();
    selection.rows.clear();
    selection.frequencies.clear();
    selection.steps.clear();
    return true;
}

} // namespace halvex
