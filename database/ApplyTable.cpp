// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/ApplyTable.h"

#include "i18n/LanguageTable.h"

#include <algorithm>
#include <initializer_list>

namespace halvex {

// Builds the fixed set of frequency factor patterns and supplies their display names.
// BuildApplyTable zeroes the table, then writes slots 0 to 27 in order, storing each factor count
// in entry 0 and the factors from entry 1. Two slots draw on one FeatherRandom, so the order of
// the draws is part of the result. The names come separately from a LanguageTable, matched to the
// patterns by slot number alone.
void ApplyTable::clear() {
    for (auto& slot : table_)
        slot.fill(0.0);
}

double FeatherRandom::next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    unsigned long long z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly, so the result never
    // rounds up to 1.
    return double(z >> 11) * (1.0 / 9007199254740992.0); // 2^53
}

QString ApplyPatternKey(int slot) {
    return QStringLiteral("ApplyPattern%1Text").arg(slot);
}

QString ApplyPatternName(const LanguageTable& texts, int slot) {
    if (slot < 0 || slot >= ApplyTable::PatternCount)
        return {};
    return texts.text(ApplyPatternKey(slot));
}

QStringList ApplyPatternNames(const LanguageTable& texts) {
    QStringList names;
    for (int slot = 0; slot < ApplyTable::PatternCount; ++slot)
        names.append(ApplyPatternName(texts, slot));
    return names;
}

const QStringList& ApplyPatternNames() {
    // The names' English stands in the language table with the other built-in texts.
    static const QStringList names = ApplyPatternNames(LanguageTable());
    return names;
}

namespace {

// The table does not check bounds, so a list may hold at most 500 factors.
void Fill(ApplyTable& table, int slot, std::initializer_list<double> factors) {
    table.set(slot, 0, double(factors.size()));
    int k = 1;
    for (double f : factors)
        table.set(slot, k++, f);
}

// Harmonic wobbles rise from 1 to their peak and fall back; m = min(k - 1, n - k + 1).
void FillHarmonic(ApplyTable& table, int slot, int n, double (*factor)(int m)) {
    table.set(slot, 0, n);
    for (int k = 1; k <= n; ++k)
        table.set(slot, k, factor(std::min(k - 1, n - k + 1)));
}

// Counts from F(1) = F(2) = 1, so F(5) is 5.
double Fibonacci(int i) {
    double a = 1, b = 1;
    for (int j = 3; j <= i; ++j) {
        const double c = a + b;
        a = b;
        b = c;
    }
    return b;
}

} // namespace

QStringList BuildApplyTable(ApplyTable& table) {
    table.clear();
    FeatherRandom random;

    Fill(table, 0, {1});
    table.set(1, 0, 500);
    for (int k = 1; k <= 500; ++k)
        table.set(1, k, 1 - 0.0002 + random.next() * 0.0004);
    // Continues the sequence where slot 1 stopped: another number of draws there would change
    // these factors too.
    table.set(2, 0, 500);
    for (int k = 1; k <= 500; ++k)
        table.set(2, k, 1 - 0.0005 + random.next() * 0.001);

    Fill(table, 3, {1, 1.0002, 1, 0.9998});
    Fill(table, 4, {1, 1.00001, 1.00002, 1.00001, 1, 0.99999, 0.99998, 0.99999});
    Fill(table, 5, {1, 1.0005, 1, 0.9995});
    Fill(table, 6, {1, 1.00025, 1.0005, 1.00025, 1, 0.99975, 0.9995, 0.99975});

    // The three loops fill 6, 6 and 7 slots, ending at slot 25, just before the fixed slot 26.
    int slot = 7;
    // For n = 6 the factors are 1, 2, 4, 8, 4, 2.
    for (int n = 2; n <= 12; n += 2)
        FillHarmonic(table, slot++, n, [](int m) { return double(1LL << m); });
    for (int n = 2; n <= 12; n += 2)
        FillHarmonic(table, slot++, n, [](int m) { return 2.0 * m + 1.0; });
    for (int n = 3; n <= 15; n += 2) {
        // Fibonacci: factor k is F(min(k, n - k + 3)).
        table.set(slot, 0, n);
        // For n = 5 this gives 1, 1, 2, 3, 2.
        for (int k = 1; k <= n; ++k)
            table.set(slot, k, Fibonacci(std::min(k, n - k + 3)));
        ++slot;
    }
    Fill(table, 26, {1, 20.0855369232});
    Fill(table, 27, {1, 20.0855369232, 403.4287934927, 20.0855369232});

    return ApplyPatternNames();
}

} // namespace halvex
