// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace halvex {

class FrequencyDatabase;

// The sets picked for one client, in pick order, and the program assembled from them. List2 to List4
// are parallel, one entry per pick; the same set may be picked more than once.
//
//   List2  "Calibration 1 kHz (KHZ)"   name, " (", category, ")"; the visible list of the client panel
//   List3  "12"                        the set's row number in the database, as decimal text
//   List4  "1000,1000.5=60"            the set's frequencies, copied when it was picked
//   List5  "1000;180"                  the step lines that AssembleProgram makes of the other three
//
// The frequencies are copied at the pick, while the default dwell is looked up by row number at every
// assembly: after a reload of changed files an entry keeps its old frequencies but takes the dwell of
// whichever row now has its number.
struct ProgramSelection {
    QStringList names;       // List2
    QStringList rows;        // List3
    QStringList frequencies; // List4
    QStringList steps;       // List5

    int size() const { return int(names.size()); }
    bool operator==(const ProgramSelection&) const = default;
};

// The three operations on a selection. Each only edits the lists; the window runs AssembleProgram right
// after every one that returns true, so List5 and the total follow the selection.

// Double-click on a database line: adds database row `row` (1 to count) as the last entry. False for a
// row that does not exist.
bool PickSet(ProgramSelection& selection, const FrequencyDatabase& database, int row);

// Double-click on entry `entry` (from 0) of List2: removes it from List4, List3 and List2. False when no
// entry is selected (-1) or there is no such entry.
bool RemoveSet(ProgramSelection& selection, int entry);

// Empties all four lists. Always true: the window reassembles, which shows a total of 0.
bool ClearSelection(ProgramSelection& selection);

} // namespace halvex
