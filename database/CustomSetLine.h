// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TextFile.h"

#include <QString>

namespace halvex {

// The four fields of the custom set window (ManualEntry).
struct CustomSet {
    QString name;                          // Text7
    QString frequencies;                   // Text8
    QString dwell = QStringLiteral("180"); // Text9, default seconds per frequency
    QString description;                   // Text5

    friend bool operator==(const CustomSet&, const CustomSet&) = default;
};

// The field that stops "Write To File"; it takes the error colour, the others keep theirs.
enum class CustomSetField {
    None,
    Name,        // Text7
    Frequencies, // Text8
    Dwell,       // Text9
};

// The control name of a field ("Text7", "Text8", "Text9"); empty for None.
QString CustomSetControl(CustomSetField field);

// The checks of "Write To File" in their order; the first that fails is returned:
// 1. the name is empty; 2. the frequencies are empty; 3. the dwell is empty, does not read as a number
// above 0, or holds a comma, a double quote or a line break (it is written as typed, and any of these
// would break the written line into a different field count or an open quote).
CustomSetField CheckCustomSet(const CustomSet& set);

// The frequencies as one line: every line break (CR LF, a lone CR or a lone LF) becomes a comma, so a
// column of frequencies pasted from elsewhere stays that many items. The assembly skips blanks, so a
// blank in its place would join "100", "200" and "300" into the one frequency 100200300.
QString FrequencyListText(const QString& text);

// Removes every double quote and asterisk from the description, the name and the frequencies, in that
// order, as the loader does with fields, and makes each of them one line: a line break becomes a blank
// in the name and the description and a comma in the frequencies (FrequencyListText). The set is one
// line of custom.csv. The window writes the cleaned texts back into its fields.
void CleanCustomSet(CustomSet& set);

// The line "Write To File" appends for a checked and cleaned set, without its CR LF:
//
//   "My set",CUST,,"","727,787=60",,,180
//
// The quoted texts are cleaned once more here, so that no text can end its quotes or its line early.
QString CustomSetLine(const CustomSet& cleaned);

// Appends one line to custom.csv in `folder` (found without regard to case, created when missing).
FileError AppendCustomSetLine(const QString& folder, const QString& line, QString* errorText = nullptr);

} // namespace halvex
