// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/ApplyTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace halvex {
namespace {

// Checks the table of frequency factors that BuildApplyTable fills, one pattern to a slot. Entry 0
// of a slot holds the number of factors, the factors follow from entry 1, and unused entries are
// 0. The first test compares chosen fixed patterns and the empty slots; the second checks the two
// slots filled from FeatherRandom for range, spread and repeatability.
TEST(ApplyTable, HoldsTheTwentyEightPatternsInSlotOrder) {
    auto table = std::make_unique<ApplyTable>();
    const QStringList names = BuildApplyTable(*table);
    EXPECT_EQ(ApplyTable::PatternCount, 28); // the number of patterns; every other test uses the name
    ASSERT_EQ(names.size(), ApplyTable::PatternCount);
    EXPECT_EQ(names.front(), "Frequencies Directly");
    EXPECT_EQ(names[4], ".02% 8 Stage Wobble");
    EXPECT_EQ(names.back(), "Natural Log 4 Step Wobble");

    struct Row {
        int slot;
        std::vector<double> factors;
    };
    // Slot 3, for example, must hold 4 in entry 0, its factors in entries 1 to 4 and 0 in entry 5.
    const Row rows[] = {
        {0, {1}},
        {3, {1, 1.0002, 1, 0.9998}},
        {4, {1, 1.00001, 1.00002, 1.00001, 1, 0.99999, 0.99998, 0.99999}},
        {6, {1, 1.00025, 1.0005, 1.00025, 1, 0.99975, 0.9995, 0.99975}},
        {9, {1, 2, 4, 8, 4, 2}},
        {12, {1, 2, 4, 8, 16, 32, 64, 32, 16, 8, 4, 2}},
        {15, {1, 3, 5, 7, 5, 3}},
        {18, {1, 3, 5, 7, 9, 11, 13, 11, 9, 7, 5, 3}},
        {19, {1, 1, 2}},
        {25, {1, 1, 2, 3, 5, 8, 13, 21, 34, 21, 13, 8, 5, 3, 2}},
        {26, {1, 20.0855369232}},
        {27, {1, 20.0855369232, 403.4287934927, 20.0855369232}},
    };
    for (const Row& r : rows) {
        // The comparisons are exact, so a factor computed with even a tiny rounding difference
        // from the literal fails.
        EXPECT_EQ(table->at(r.slot, 0), double(r.factors.size())) << r.slot;
        for (std::size_t k = 0; k < r.factors.size(); ++k)
            EXPECT_EQ(table->at(r.slot, int(k + 1)), r.factors[k]) << r.slot << " factor " << k + 1;
        EXPECT_EQ(table->at(r.slot, int(r.factors.size() + 1)), 0) << r.slot;
    }
    for (int slot = ApplyTable::PatternCount; slot < ApplyTable::Slots; ++slot)
        for (int e = 0; e < ApplyTable::Entries; ++e)
            ASSERT_EQ(table->at(slot, e), 0) << slot << ' ' << e;
    // count() and factor() answer an index outside the table with an empty optional, so a caller
    // can tell it from a stored 0.
    EXPECT_FALSE(table->count(51).has_value());
    EXPECT_FALSE(table->factor(0, 501).has_value());
}

TEST(ApplyTable, FeatheringStaysInsideItsBoundsAndIsTheSameOnEveryBuild) {
    auto first = std::make_unique<ApplyTable>();
    auto second = std::make_unique<ApplyTable>();
    BuildApplyTable(*first);
    // Leaves a wrong value where the first random factor belongs, so a build that carried on from
    // the old contents would be noticed.
    second->set(1, 1, 42); // a build starts from a cleared table
    BuildApplyTable(*second);
    // The width is half the band: slot 1 runs from 0.9998 up to, but not including, 1.0002.
    for (const auto& [slot, width] : {std::pair{1, 0.0002}, std::pair{2, 0.0005}}) {
        EXPECT_EQ(first->at(slot, 0), 500);
        // Both start outside either band on the far side, so the first factor replaces them.
        double low = 2, high = 0;
        for (int k = 1; k <= 500; ++k) {
            const double f = first->at(slot, k);
            EXPECT_GE(f, 1 - width) << slot << ' ' << k;
            EXPECT_LT(f, 1 + width) << slot << ' ' << k;
            EXPECT_EQ(f, second->at(slot, k));
            low = std::min(low, f);
            high = std::max(high, f);
        }
        // Uniform over the whole band, not bunched in a corner of it.
        EXPECT_LT(low, 1 - width * 0.9);
        // With the check before it, this asks for a draw in the outer 5 percent at each end of the
        // band. The sequence is the same on each run, so the result doesn't depend on luck.
        EXPECT_GT(high, 1 + width * 0.9);
    }
    // The sequence is fixed: the first draws never change between builds, machines or compilers.
    FeatherRandom random;
    // A new generator repeats the draws of a build. Its first number has to belong to slot 1,
    // entry 1, so drawing for anything else first would break this.
    const double r1 = random.next();
    EXPECT_EQ(first->at(1, 1), 1 - 0.0002 + r1 * 0.0004);
    EXPECT_NEAR(r1, 0.5, 0.5);
}

} // namespace
} // namespace halvex
