#include "engine/RefreshRate.h"
#include "engine/ChannelEngine.h"
#include "engine/SchedulerTimer.h"

#include "database/ApplyTable.h"
#include "generator/GeneratorCommand.h"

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
        {"8", "8", 125, 0.125f, "4 Hz Gate."},        {"0", "1", 1000, 1.0f, ".5 Hz Gate."},
        {"text", "1", 1000, 1.0f, ".5 Hz Gate."},     {"100", "66", 15, 0.015f, "33 Hz Gate."},
        {"8.5", "8.5", 118, 0.118f, "4.25 Hz Gate."}, {"3", "3", 333, 0.333f, "1.5 Hz Gate."},
    };
    for (const Case& c : cases) {
        const RefreshRate r = SetRefreshRate(QString::fromLatin1(c.typed));
        EXPECT_EQ(r.fieldText, c.field) << c.typed;
        EXPECT_EQ(r.intervalMs, c.intervalMs) << c.typed;
        EXPECT_EQ(TickSecondsOf(r.intervalMs), c.tickSeconds) << c.typed;
        EXPECT_EQ(r.gateLabel, c.gate) << c.typed;
    }
}

TEST(RefreshRate, StartUpHasItsOwnGuard) {
    EXPECT_EQ(StartupRefreshRate(u"0").intervalMs, 8000);
    EXPECT_EQ(StartupRefreshRate(u"0").fieldText, "0.125");
    EXPECT_EQ(StartupRefreshRate(u"200").intervalMs, 10);
    EXPECT_EQ(StartupRefreshRate(u"80").intervalMs,
              12); // above 66 is kept at start-up; 12.5 ms rounds to even
    EXPECT_EQ(StartupRefreshRate(u"8").gateLabel, "4 Hz Gate.");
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
