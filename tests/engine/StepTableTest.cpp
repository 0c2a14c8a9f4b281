// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StepTable.h"
#include "engine/ChannelState.h"
#include "support/Numbers.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

struct StepCase {
    const char* line;
    double start, end, dwell;
};

TEST(ParseStepLine, ReadsFixedSweepAndRestLines) {
    const StepCase cases[] = {
        {"728;180", 728, -1, 180},
        {"100-200;60", 100, 200, 60},
        {"0;30", 0, -1, 30},
        {"100-0;10", 100, 0, 10}, // end 0 is no sweep: the tick only sweeps for end > 0
        {"7.83;2.5", 7.83, -1, 2.5},
        {" 12.5abc;x", 12.5, -1, 0},
        {"1-2-3;4", 1, 2, 4},    // only the first "-" splits
        {"100;5-3", 100, -1, 5}, // a "-" after the ";" is part of the dwell text
        {"100;-5", 100, -1, -5},
        {"728", 0, -1, 0}, // no ";": a rest of 0 s
        {"", 0, -1, 0},
        {"1;2;3", 1, -1, 2},
    };
    for (const auto& c : cases) {
        const ProgramStep s = ParseStepLine(QString::fromLatin1(c.line));
        EXPECT_EQ(s.startFrequency, c.start) << c.line;
        EXPECT_EQ(s.endFrequency, c.end) << c.line;
        EXPECT_EQ(s.dwell, c.dwell) << c.line;
    }
    // The dwell is held in whole seconds, halves to the even neighbour.
    EXPECT_EQ(RoundToInt32(ParseStepLine(u"1;2.5").dwell), 2);
    EXPECT_EQ(RoundToInt32(ParseStepLine(u"1;3.5").dwell), 4);
}

QStringList Lines(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines.append(QString::number(i) + ";1");
    return lines;
}

TEST(StepTable, KeepsTheInvariantsOfALoadedProgram) {
    StepTable table;
    // Before any load every row reads 0 and row 0 is the rest position.
    EXPECT_EQ(table.row(1)->startFrequency, 0);
    EXPECT_EQ(table.row(StepCapacity)->dwell, 0);
    EXPECT_FALSE(table.row(-1).has_value());

    EXPECT_FALSE(table.load({}));
    EXPECT_FALSE(table.everLoaded());

    ASSERT_TRUE(table.load(Lines(3)));
    EXPECT_EQ(table.row(0)->startFrequency, 0);
    EXPECT_EQ(table.row(3)->startFrequency, 3);
    for (int r : {4, 5, StepCapacity}) {
        EXPECT_EQ(table.row(r)->startFrequency, -1) << r;
        EXPECT_EQ(table.row(r)->endFrequency, -1) << r;
        EXPECT_EQ(table.row(r)->dwell, -1) << r;
    }
    // A shorter program loaded later ends one row earlier.
    ASSERT_TRUE(table.load(Lines(2)));
    EXPECT_EQ(table.row(3)->startFrequency, -1);
    // An empty list leaves the table as it was.
    EXPECT_FALSE(table.load({}));
    EXPECT_EQ(table.row(2)->startFrequency, 2);
}

TEST(StepTable, HoldsAtMostFiftyThousandSteps) {
    StepTable table;
    ASSERT_TRUE(table.load(Lines(StepCapacity)));
    EXPECT_EQ(table.row(StepCapacity)->startFrequency, StepCapacity);
    EXPECT_EQ(table.row(StepCapacity + 1)->startFrequency, -1); // past the capacity: the end marker

    ASSERT_TRUE(table.load(Lines(StepCapacity + 1)));
    EXPECT_EQ(table.loadedRows(), StepCapacity);
    EXPECT_EQ(table.row(StepCapacity)->startFrequency, StepCapacity);
    EXPECT_LE(table.bytes(), std::size_t(StepCapacity) * 24);
}

TEST(ChannelState, StartsStoppedWithItsInitialValues) {
    // The engine's sizes: 127 channels (index 0 to 126), 50,000 steps each.
    EXPECT_EQ(ChannelCount, 127);
    EXPECT_EQ(HighestChannel, 126);
    EXPECT_EQ(StepCapacity, 50000);
    ChannelArray channels;
    for (const ChannelState& c : channels) {
        EXPECT_EQ(c.status, Stopped);
        EXPECT_EQ(c.multiplier, 1.0);
        EXPECT_EQ(c.maxFrequency, 8000000.0);
        EXPECT_EQ(c.steps.bytes(), 0u);
    }
    EXPECT_EQ(ChannelCaption(11, 37), "12\n37%");
    EngineValues values;
    EXPECT_EQ(values.openChannel, -1);
}

} // namespace
} // namespace halvex
