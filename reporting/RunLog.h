// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ProgramOptions.h"
#include "support/Clock.h"
#include "support/Waveform.h"

#include <QString>
#include <QStringList>

namespace halvex {

// What the run log takes from the main window at the moment of an entry.
// The captions an entry names the option fields by, as the window shows them.
struct RunLogCaptions {
    QString multiplier;      // Label52
    QString repeatFrequency; // Label10
    QString repeatSet;       // Label12
    QString repeatProgram;   // Label14
    QString duty;            // Label49
};

struct RunLogWindow {
    QString names;          // Text7
    QString emails;         // Text13
    QString notes;          // Text6; line breaks stay in the entry
    QStringList programs;   // List2
    ProgramOptions options; // the option fields and the waveform
    QString applyPattern;   // the text of the chosen Combo2 entry
    RunLogCaptions captions;
};

// Entry kinds: 1 a control box opened on a program (with its details), 2 started, 3 paused,
// 4 resumed, 5 stopped; 6 the channel's generator went (its adapter pulled out), 7 it came back. The
// last two name the channel's own client (its stored names and addresses), not the window's.
enum class RunLogKind {
    Loaded = 1,
    Started = 2,
    Paused = 3,
    Resumed = 4,
    Stopped = 5,
    GeneratorGone = 6,
    GeneratorBack = 7
};

// The lines of one entry, without their line ends.
QStringList RunLogEntry(RunLogKind kind, const QString& channelNumber, const RunLogWindow& window,
                        const QString& date, const QString& time);

// Appends one entry to Halvex.log in `folder`. Failures are absorbed: the caller never sees one.
void WriteRunLog(const QString& folder, RunLogKind kind, const QString& channelNumber,
                 const RunLogWindow& window, const Clock& clock);

} // namespace halvex
