// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "generator/FakeSerialPort.h"

#include <QListWidget>
#include <QScrollBar>

#include <chrono>
#include <thread>

namespace halvex::test {
namespace {

using AdvancedMenuTest = WindowFixture;

// The check before the first click pins the hidden starting state, so that it is the click on
// Command10, and not the way the window comes up, that is shown to bring Frame4 out.
TEST_F(AdvancedMenuTest, AdvancedShowsTheMenuAndItsCloseButtonHidesIt) {
    EXPECT_FALSE(find("Frame4")->isVisible());
    Click("Command10");
    EXPECT_TRUE(find("Frame4")->isVisible());
    Click("Command11");
    EXPECT_FALSE(find("Frame4")->isVisible());
}

// The device names of the simulated bank are longer than the list is wide: they wrap, whole, and the
// list never needs scrolling sideways.
TEST_F(AdvancedMenuTest, ALongDeviceNameWrapsInsideTheDeviceList) {
    Click("Command10");
    auto* list = qobject_cast<QListWidget*>(find("List8"));
    ASSERT_NE(list, nullptr);
    const QString name = "Prolific USB-to-Serial Comm Port (simulated, second bank)";
    // Guards the test itself: a name that fitted the viewport in one line would leave the wrapping
    // below unproven, whatever the font.
    ASSERT_GT(QFontMetrics(list->font()).horizontalAdvance(name), list->viewport()->width());
    list->addItem(name);
    list->addItem("Some Modem");
    // Adding items only schedules the list's layout, so the pending events must run before the
    // item rectangles are read.
    QCoreApplication::processEvents();
    const QRect wrapped = list->visualItemRect(list->item(0));
    const QRect single = list->visualItemRect(list->item(1));
    EXPECT_LE(wrapped.right(), list->viewport()->width()) << "nothing runs out to the right";
    EXPECT_GE(wrapped.height(), 2 * QFontMetrics(list->font()).height()) << "the name takes a second line";
    EXPECT_LT(single.height(), wrapped.height());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

// Only leaving the field applies a new rate, and what was typed is replaced by the rate in force:
// "100" becomes "66" and a word becomes "1".
TEST_F(AdvancedMenuTest, LeavingTheRefreshRateSetsTheTimerAndTheGateLabel) {
    Click("Command10");
    struct Case {
        const char* typed;
        const char* left;
        int intervalMs;
        float tickSeconds;
        const char* gateLabel;
    };
    // The interval is 1000 divided by the rate, to the nearest millisecond: 1000 / 8.5 = 117.6
    // gives 118, and 1000 / 66 = 15.15 gives 15. The gate label shows half the rate, without a
    // zero before the point: 8.5 gives 4.25 and 1 gives .5.
    const Case cases[] = {
        {"8.5", "8.5", 118, 0.118f, "4.25 Hz Gate."}, {"100", "66", 15, 0.015f, "33 Hz Gate."},
        {"3", "3", 333, 0.333f, "1.5 Hz Gate."},      {"fast", "1", 1000, 1.0f, ".5 Hz Gate."},
        {"8", "8", 125, 0.125f, "4 Hz Gate."},
    };
    for (const Case& c : cases) {
        const int before = timer.intervalMs();
        TypeInto("Text8", QString::fromLatin1(c.typed));
        EXPECT_EQ(timer.intervalMs(), before) << "typing alone changes nothing";
        Leave("Text8");
        EXPECT_EQ(find<QLineEdit>("Text8")->text(), c.left) << c.typed;
        EXPECT_EQ(timer.intervalMs(), c.intervalMs) << c.typed;
        // The tick length follows the rounded interval, not the rate: 0.118 for 8.5, where 1 / 8.5
        // would be 0.1176.
        EXPECT_FLOAT_EQ(engine.values.tickSeconds, c.tickSeconds) << c.typed;
        EXPECT_EQ(text("Label47"), c.gateLabel) << c.typed;
    }
}

// Leaving the field must not cost the running tick the part of its period already waited.
TEST_F(AdvancedMenuTest, LeavingTheRefreshRateUnchangedLeavesTheTimerRunning) {
    Click("Command10");
    long long now = 0;
    timer.setClockForTesting([&] { return now; });
    TypeInto("Text8", QStringLiteral("1")); // a whole second: long enough to see where the period stands
    Leave("Text8");
    ASSERT_EQ(timer.intervalMs(), 1000);
    timer.setEnabled(true);
    // One firing for each whole second of the injected clock gives exactly three ticks, a count
    // that a restart of the timer would wipe out.
    for (now = 1000; now <= 3000; now += 1000)
        timer.onFiring(now);
    ASSERT_EQ(timer.ticksRun(), 3);
    // The injected clock no longer moves here, so real time has to pass. About 700 of the 1000 ms
    // are then left, well under the 850 checked below, while a period begun afresh would stand
    // close to 1000.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // "1.0" is another text for the same rate, so a comparison of texts instead of values would
    // restart the timer.
    for (const char* same : {"1", "1.0"}) {
        TypeInto("Text8", QString::fromLatin1(same));
        Leave("Text8");
        EXPECT_EQ(timer.intervalMs(), 1000) << same;
        EXPECT_EQ(timer.ticksRun(), 3) << same << ": the count of ticks started afresh";
        EXPECT_LT(timer.remainingMs(), 850) << same << ": the period started afresh";
        EXPECT_EQ(text("Label47"), ".5 Hz Gate.") << same;
    }

    // The counterpart: a rate that really differs does start afresh, with 1000 / 2 = 500 ms, no
    // ticks counted and nearly the whole period ahead.
    TypeInto("Text8", QStringLiteral("2"));
    Leave("Text8");
    EXPECT_EQ(timer.intervalMs(), 500);
    EXPECT_EQ(timer.ticksRun(), 0);
    EXPECT_GT(timer.remainingMs(), 400);
    timer.setEnabled(false);
}

TEST_F(AdvancedMenuTest, EchoLabelsFollowCommandsOnlyWhileTheMenuIsVisible) {
    auto port = std::make_unique<FakeSerialPort>(QStringLiteral("Prolific USB-to-Serial Comm Port"));
    bank.setPort(2, std::move(port), DdsGeneratorModel());

    // The command goes out while the menu is hidden, so both labels must stay empty. Its result is
    // dropped because only the labels matter here.
    std::ignore = engine.SendGeneratorCommand(2, GeneratorSetting::Frequency, 1000);
    EXPECT_EQ(text("Label22"), "");
    EXPECT_EQ(text("Label23"), "");

    Click("Command10");
    std::ignore = engine.SendGeneratorCommand(2, GeneratorSetting::Frequency, 1000);
    // The label counts channels from one, so index 2 shows as 3. The nine digits after "bf" are
    // the frequency times 100: 1000 gives 000100000.
    EXPECT_EQ(text("Label22"), "3");
    EXPECT_EQ(text("Label23"), "bf000100000");

    Click("Command11");
    std::ignore = engine.SendGeneratorCommand(2, GeneratorSetting::Waveform, 2);
    EXPECT_EQ(text("Label23"), "bf000100000") << "a hidden menu keeps what it showed";
}

// One tick during a write and two during another tick give the counters different values, 1 and 2,
// so that labels that were mixed up would show.
TEST_F(AdvancedMenuTest, ResetValuesClearsBothConflictCounters) {
    engine.values.WriteInProgress = true;
    engine.Tick();
    engine.values.WriteInProgress = false;
    engine.values.TickInProgress = true;
    engine.Tick();
    engine.Tick();
    engine.values.TickInProgress = false;
    EXPECT_EQ(text("Label42"), "1");
    EXPECT_EQ(text("Label41"), "2");

    Click("Command10");
    Click("Command12");
    // Labels and engine values are checked separately, since clearing only the texts would let the
    // old counts come back with the next conflict.
    EXPECT_EQ(text("Label41"), "0");
    EXPECT_EQ(text("Label42"), "0");
    EXPECT_EQ(engine.values.TimerConflicts, 0);
    EXPECT_EQ(engine.values.WriteConflicts, 0);
}

} // namespace
} // namespace halvex::test
