// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ProgramSelection.h"

#include <QString>

namespace halvex {

class FrequencyDatabase;
struct FrequencySet;
class LanguageTable;
struct ProgramOptions;

// The most steps a channel can run. The assembly stops emitting after them, so a huge product of repeat
// counts costs no more than a full channel.
constexpr int MaxProgramSteps = 50000;

// What an assembly shows besides List5.
struct ProgramTotal {
    float totalSeconds = 0.0f; // sum of the dwells of List5, added up in 32-bit floating point
    QString Label18;           // "MSG7 <minutes> MSG8"
    // Set when the selection and its repeats describe more steps than a channel runs: List5 then holds
    // the first MaxProgramSteps of them, and the total is that of those steps, which is what will run.
    bool cut = false;
    double describedSteps = 0.0; // the steps of the whole uncut program (exact up to 2^53)
    QString cutNotice;           // "50000 / <describedSteps>" when cut, for beside Label18; empty otherwise

    friend bool operator==(const ProgramTotal&, const ProgramTotal&) = default;
};

// Rebuilds selection.steps from List3 and List4 and the repeat fields of `options` (Text2 every
// frequency, Text3 each set, Text4 the program). A step line is the item's digits, "." and "-" (a
// frequency, "0" for a rest, or a sweep "start-end"), ";", and the dwell in seconds in its shortest
// decimal form:
//
//   "727,787=60" with dwell 180  ->  727;180  787;60
//
// Order: program passes, then the sets in pick order, then each set's repeats, then its items in text
// order, then each item's repeats. A repeat field reads as its leading number rounded half to even; 0
// counts as 1, a negative count emits nothing. An item without a dwell of its own above 0 takes the
// default dwell of the entry's row; an entry whose row no longer exists loses those items.
ProgramTotal AssembleProgram(ProgramSelection& selection, const FrequencyDatabase& database,
                             const ProgramOptions& options, const LanguageTable& language);

// The default dwell of a set in seconds, as both the assembly and the database list's minutes column read
// it: the leading number of its dwell text after spaces (and only spaces) are trimmed, so a text that
// starts with a tab or a no-break space reads 0 in both.
double DefaultDwellSeconds(const FrequencySet& set);

// A repeat field as the assembly counts it.
double RepeatCount(QStringView text);

// The minutes of Label18 for a total in seconds: total * 100 / 60, rounded down, / 100, as a 32-bit
// float in its shortest form ("6", "31", ".5", ".33").
QString TotalMinutesText(float totalSeconds);

} // namespace halvex
