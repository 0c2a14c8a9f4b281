// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RefreshRate.h"
#include "engine/ChannelEngine.h"
#include "engine/SchedulerTimer.h"

#include "database/ApplyTable.h"
#include "generator/FakeSerialPort.h"
#include "generator/GeneratorBank.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(RefreshRate, TheOperatorsRateStaysBetweenOneAnd66) {
    struct Case {
        const char* typed;
        const char* field;
        int intervalMs;
        float tickSeconds;
        const char* gate;
    };
    const Case cases[] = {
        {"8", "8", 125, 0.125f, "4"},        {"0", "1", 1000, 1.0f, ".5"},
        {"text", "1", 1000, 1.0f, ".5"},     {"100", "66", 15, 0.015f, "33"},
        {"8.5", "8.5", 118, 0.118f, "4.25"}, {"3", "3", 333, 0.333f, "1.5"},
        {"66.5", "66", 15, 0.015f, "33"},
    };
    for (const Case& c : cases) {
        const RefreshRate r = SetRefreshRate(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.fieldText, c.field) << c.typed;
        EXPECT_EQ(r.intervalMs, c.intervalMs) << c.typed;
        EXPECT_EQ(TickSecondsOf(r.intervalMs), c.tickSeconds) << c.typed;
        EXPECT_EQ(r.gateHertz, c.gate) << c.typed;
    }
}

TEST(RefreshRate, StartUpHasItsOwnGuard) {
    // At start-up a rate not above 0 becomes 0.125 and one above 100 becomes 100; 66 is no limit there.
    struct Case {
        const char* stored;
        const char* field;
        int intervalMs;
    };
    const Case cases[] = {
        {"0", "0.125", 8000}, {"-3", "0.125", 8000}, {"text", "0.125", 8000},
        {"200", "100", 10},   {"99.5", "99.5", 10},  {"80", "80", 12}, // 12.5 ms rounds to even
        {"8", "8", 125},
    };
    for (const Case& c : cases) {
        const RefreshRate r = StartupRefreshRate(QString::fromLatin1(c.stored));
        EXPECT_EQ(r.fieldText, c.field) << c.stored;
        EXPECT_EQ(r.intervalMs, c.intervalMs) << c.stored;
    }
    EXPECT_EQ(StartupRefreshRate(u"8").gateHertz, "4");
}

TEST(SchedulerTimer, TheTickLengthIsTheIntervalTheTimerHolds) {
    ApplyTable table;
    GeneratorBank bank;
    ChannelEngine engine(bank, table);
    SchedulerTimer timer(engine);
    EXPECT_FALSE(timer.isEnabled());
    timer.setIntervalMs(SetRefreshRate(u"8.5").intervalMs);
    EXPECT_EQ(timer.intervalMs(), 118);
    EXPECT_FLOAT_EQ(engine.values.tickSeconds, 0.118f);
}

} // namespace
} // namespace halvex

namespace halvex {
namespace {

TEST(SchedulerTimer, MakesUpTicksTheTimerCouldNotDeliverWithoutABurst) {
    ApplyTable table;
    BuildApplyTable(table);
    GeneratorBank bank;
    auto owned = std::make_unique<FakeSerialPort>();
    FakeSerialPort& port = *owned;
    bank.setPort(0, std::move(owned), DdsGeneratorModel());
    ChannelEngine engine(bank, table);
    ChannelState& c = engine.channels[0];
    c.GeneratorPresent = true;
    c.gate4Hz = true; // a command on every tick
    c.steps.load({"100;100"});
    c.stepCount = 1;
    c.status = Running;

    long long now = 0;
    SchedulerTimer timer(engine);
    timer.setClockForTesting([&] { return now; });
    timer.setIntervalMs(15);
    for (now = 15; now <= 45; now += 15)
        timer.onFiring(now);
    EXPECT_EQ(port.writes.size(), 3);
    EXPECT_EQ(timer.ticksRun(), 3);

    // The window was busy for 100 ms: one late firing stands for seven due ticks.
    now = 150;
    port.writes.clear();
    timer.onFiring(now);
    EXPECT_EQ(timer.ticksRun(), 10);
    EXPECT_EQ(timer.ticksMadeUp(), 6);
    EXPECT_EQ(port.writes.size(), 1);       // only the newest frequency
    EXPECT_FLOAT_EQ(c.elapsed, 9 * 0.015f); // step entered on the first tick; nine more since
    // After a long gap time is re-based instead of replayed.
    now = 150 + 60000;
    timer.onFiring(now);
    EXPECT_EQ(timer.ticksMadeUp(), 6);
}

} // namespace
} // namespace halvex
