// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/CategoryBoxes.h"
#include "database/FrequencyDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace halvex {

class LanguageTable;

// What the database list shows: the row number behind each line, and the entry count. The lines
// themselves are made from the rows when they are shown (ListLineOf), so a list of a million rows costs
// a million numbers.
struct BrowserList {
    QList<int> viewRows; // line i shows database row viewRows[i]; empty while the file is missing
    QString countText;   // "MSG6: <count>" for Label3, the number of loaded rows (not the number shown)
    bool mainFileMissing = false; // the list holds the single line MainFileMissingLine()

    // The number of lines of the list (List1).
    int lineCount() const { return mainFileMissing ? 1 : int(viewRows.size()); }
    // Every line of the list, made at once: for tests and small lists.
    QStringList lines(const FrequencyDatabase& database) const;

    friend bool operator==(const BrowserList&, const BrowserList&) = default;
};

// Line `line` of the list (0 to lineCount() - 1); an empty text past the end.
QString ListLineOf(const FrequencyDatabase& database, const BrowserList& list, int line);

// The list line of a set, in fixed-pitch columns:
//
//   Calibration 1 kHz          KHZ   3       1000,1000.5=60
//   |col 1                     |28   |34     |42
//
// the first 26 characters of the name filled with spaces to 27 characters, the category as stored filled
// to 33, the default dwell in whole minutes (its leading number / 60, rounded down) filled to 41, then the
// frequencies. A piece that already reaches its next column gets no spaces and pushes the rest right.
QString ListLine(const FrequencySet& set);

// Rebuilds the list from the table, the ticked boxes and the search text `Text1`. A row shows when the
// box of its upper-cased category is ticked and the upper-cased search text occurs anywhere in its
// upper-cased raw line (an empty search passes every row). Runs after every load, every box click and
// every change of the search text.
BrowserList RebuildList(const FrequencyDatabase& database, const CategoryBoxes& boxes, const QString& Text1,
                        const LanguageTable& language);

// Label3: MSG6, ": " and the number of loaded rows. Also what the language loader writes back.
QString DatabaseCountText(const FrequencyDatabase& database, const LanguageTable& language);

// Label17 for a set: its description, a line feed, its note.
QString DescriptionText(const FrequencySet& set);

// The database row behind line `line` of the list, or nothing for no selection (-1), a line past the
// end, or the "not found" line.
std::optional<int> RowOfLine(const BrowserList& list, int line);

// What clicking line `line` puts into Label17, or nothing when the click changes nothing.
std::optional<QString> ClickedDescription(const FrequencyDatabase& database, const BrowserList& list,
                                          int line);

} // namespace halvex
