// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/ProgramAssembly.h"

#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <vector>

namespace halvex {

// The steps a channel's table holds: the most the program assembly ever emits.
constexpr int StepCapacity = MaxProgramSteps;

struct ProgramStep {
    double startFrequency = 0.0; // 0 is a rest, -1 the end marker
    double endFrequency = 0.0;   // a step sweeps only when this is greater than 0
    double dwell = 0.0;          // seconds
};

// Reads one step line: "728;180", "100-200;60", "0;30".
//  - The first ";" splits off the dwell.
//  - A "-" before that ";" makes a sweep: start before the first "-", end between it and the ";".
//    A "-" that stands after the ";" belongs to the dwell text and makes no sweep.
//  - Every part is read as its leading number.
//  - A line without ";" cannot say how long it lasts; it reads as a rest of 0 s, so a damaged line in a
//    channel file never drives a generator but keeps the rows of the program in step with its list.
ProgramStep ParseStepLine(QStringView line);

// A channel's program: rows 0 to 50,000. Only the loaded rows are stored. Row 0 is the rest position;
// before any load every row reads 0; after a load, every row past the loaded ones reads -1 (the end
// marker). A row past the capacity (50,001 on) also reads as the end marker, so a program of 50,000 or
// more lines ends, or loops, after its last loaded row like any shorter one.
class StepTable {
public:
    // The row at `index`, or nothing when the index is negative (no such row).
    std::optional<ProgramStep> row(int index) const {
        if (index < 0)
            return std::nullopt;
        if (index == 0)
            return ProgramStep{};
        if (index <= int(rows_.size()))
            return rows_[std::size_t(index - 1)];
        if (!loaded_ && index <= StepCapacity)
            return ProgramStep{};
        return ProgramStep{-1.0, -1.0, -1.0};
    }

    // Loads the program from its step lines; an empty list changes nothing. Returns whether it loaded.
    bool load(const QStringList& lines);

    bool everLoaded() const { return loaded_; }
    // Changes with every load, and no two loads of any tables give the same number: what is computed
    // from a program can be kept until its table is loaded again.
    unsigned long long loadNumber() const { return loadNumber_; }
    int loadedRows() const { return int(rows_.size()); }
    // Heap bytes held for the rows.
    std::size_t bytes() const { return rows_.capacity() * sizeof(ProgramStep); }

private:
    std::vector<ProgramStep> rows_;
    bool loaded_ = false;
    unsigned long long loadNumber_ = 0;
};

} // namespace halvex
