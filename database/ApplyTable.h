// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <array>
#include <optional>

namespace halvex {

class LanguageTable;

// The Apply patterns that modulate a running channel's frequency, one factor per tick. Slot p is the
// pattern named by entry p of the Apply drop-down. Entry 0 of a slot holds its factor count n; entries
// 1 to n hold the factors in the order the tick uses them. Only slots 0 to 27 are filled.
class ApplyTable {
public:
    static constexpr int Slots = 51;
    static constexpr int Entries = 501;
    static constexpr int PatternCount = 28;

    ApplyTable() { clear(); }

    void clear();
    double at(int slot, int entry) const { return table_[std::size_t(slot)][std::size_t(entry)]; }
    void set(int slot, int entry, double value) { table_[std::size_t(slot)][std::size_t(entry)] = value; }

    // The factor count of a slot, or nothing when the slot is outside the table.
    std::optional<double> count(int slot) const {
        if (slot < 0 || slot >= Slots)
            return std::nullopt;
        return table_[std::size_t(slot)][0];
    }
    // A factor, or nothing when the slot or the entry is outside the table.
    std::optional<double> factor(int slot, int entry) const {
        if (slot < 0 || slot >= Slots || entry < 0 || entry >= Entries)
            return std::nullopt;
        return table_[std::size_t(slot)][std::size_t(entry)];
    }

private:
    std::array<std::array<double, Entries>, Slots> table_;
};

// The language key of a pattern's name: "ApplyPattern0Text" for slot 0, up to "ApplyPattern27Text".
QString ApplyPatternKey(int slot);
// The name of the pattern in a slot, in the language loaded now; empty for a slot without a pattern.
QString ApplyPatternName(const LanguageTable& texts, int slot);
// The 28 pattern names, in slot order, as the Apply drop-down lists them in the language loaded now.
QStringList ApplyPatternNames(const LanguageTable& texts);
// The same in the program's own English, which is what the drop-down holds until a language is loaded.
const QStringList& ApplyPatternNames();

// Clears the table and fills the 28 patterns. The feathering factors come from a fixed pseudo-random
// sequence, so every build of the table is the same on every machine. Returns the names for the Apply
// drop-down, in slot order (the caller selects entry 0).
QStringList BuildApplyTable(ApplyTable& table);

// Uniform pseudo-random numbers on [0, 1), the same sequence on every platform and compiler
// (SplitMix64, top 53 bits). Not seeded from anything that varies.
class FeatherRandom {
public:
    explicit FeatherRandom(unsigned long long seed = 0x48616C766578ULL) : state_(seed) {}
    double next();

private:
    unsigned long long state_;
};

} // namespace halvex
