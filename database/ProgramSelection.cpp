#include "database/ProgramSelection.h"

#include "database/FrequencyDatabase.h"

namespace halvex {

bool PickSet(ProgramSelection& selection, const FrequencyDatabase& database, int row) {
    const FrequencySet* set = database.row(row);
    if (!set)
        return false;
    selection.List2.append(set->name + QStringLiteral(" (") + set->category + u')');
    selection.List3.append(QString::number(row));
    selection.List4.append(set->frequencies);
    return true;
}

bool RemoveSet(ProgramSelection& selection, int entry) {
    if (entry < 0 || entry >= selection.size())
        return false;
    if (entry < selection.List4.size())
        selection.List4.removeAt(entry);
    if (entry < selection.List3.size())
        selection.List3.removeAt(entry);
    selection.List2.removeAt(entry);
    return true;
}

bool ClearSelection(ProgramSelection& selection) {
    selection.List2.clear();
    selection.List3.clear();
    selection.List4.clear();
    selection.List5.clear();
    return true;
}

} // namespace halvex
