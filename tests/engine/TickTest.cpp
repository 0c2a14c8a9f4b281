#include "EngineFixture.h"

#include "support/Numbers.h"

namespace halvex::test {
namespace {

using Tick = EngineFixture;

// What one channel received on each tick: nothing, or one frequency.
std::vector<double> RunTicks(EngineFixture& f, ChannelEngine& engine, FakeSerialPort& port, int ticks,
                             std::vector<int>* ticksWithCommand = nullptr) {
    std::vector<double> sent;
    for (int t = 1; t <= ticks; ++t) {
        engine.Tick();
        for (double hz : f.Sent(port)) {
            sent.push_back(hz);
            if (ticksWithCommand)
                ticksWithCommand->push_back(t);
        }
    }
    return sent;
}

TEST_F(Tick, AProgramEndsOrStartsAgainAtItsEnd) {
    struct Case {
        const char* repeat;
        int statusAfter25;
        int stepAfter25;
        const char* captionAfter25;
        std::vector<int> selectedRows;
        std::vector<int> commandTicks;
        std::vector<double> sent;
    };
    const Case cases[] = {
        {"1", Stopped, 0, "3\n0%", {0, 1}, {1, 17}, {528, 0}},
        {"", Stopped, 0, "3\n0%", {0, 1}, {1, 17}, {528, 0}},
        {"0", Running, 1, "3\n50%", {0, 1, 0}, {1, 17, 25}, {528, 0, 528}},
    };
    for (const Case& c : cases) {
        RecordingDisplay shown;
        ChannelEngine e(bank, apply, &shown);
        const int ch = 2;
        auto owned = std::make_unique<FakeSerialPort>();
        FakeSerialPort& port = *owned;
        bank.setPort(ch, std::move(owned));
        ChannelState& s = e.channels[ch];
        s.GeneratorPresent = true;
        s.steps.load({"528;2", "0;1"});
        s.stepCount = 2;
        s.repeatProgram = QString::fromLatin1(c.repeat);
        s.status = Running;
        e.values.openChannel = ch;

        std::vector<int> commandTicks;
        std::vector<double> sent;
        for (int t = 1; t <= 30; ++t) {
            e.Tick();
            for (double hz : Sent(port)) {
                sent.push_back(hz);
                commandTicks.push_back(t);
            }
            if (t == 25) {
                EXPECT_EQ(s.status, c.statusAfter25) << c.repeat;
                EXPECT_EQ(s.stepIndex, c.stepAfter25) << c.repeat;
                EXPECT_EQ(shown.captions[ch], c.captionAfter25) << c.repeat;
                EXPECT_EQ(shown.selectedRows, c.selectedRows) << c.repeat;
                if (c.statusAfter25 == Stopped) { // the open channel is painted whole when it stops
                    EXPECT_EQ(shown.looks[ch], LookOfStatus(Stopped)) << c.repeat;
                }
            }
        }
        EXPECT_EQ(commandTicks, c.commandTicks) << c.repeat;
        EXPECT_EQ(sent, c.sent) << c.repeat;
    }
}

TEST_F(Tick, ElapsedAndTheOpenChannelsSecondsAdvanceByTickLengths) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;3", "200;1"});
    engine.values.openChannel = 0;
    for (int t = 0; t < 24; ++t)
        engine.Tick();
    EXPECT_EQ(channel(0).stepIndex, 1); // 3 s at 8 ticks a second is 24 ticks
    EXPECT_EQ(display.elapsed, "2");
    engine.Tick();
    EXPECT_EQ(channel(0).stepIndex, 2);
    EXPECT_EQ(Sent(port), (std::vector<double>{100, 200}));
}

TEST_F(Tick, ASweepRisesFromItsStartAndNeverOutputsItsEnd) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100-200;1", "100-0;1", "50-80;0"});
    const auto sent = RunTicks(*this, engine, port, 18);
    const std::vector<double> expected = {100, 112.5, 125, 137.5, 150, 162.5, 175, 187.5, // the sweep
                                          100,                                            // end 0: no sweep
                                          50, // dwell 0: start only
                                          0}; // end of program
    EXPECT_EQ(sent, expected);
}

TEST_F(Tick, HeldAndPausedChannels) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"});
    channel(0).gate4Hz = true;
    engine.Tick(); // 100
    engine.Tick(); // 0 (gate)
    EXPECT_EQ(Sent(port), (std::vector<double>{100, 0}));

    channel(0).status = Held;
    const ChannelState before = channel(0);
    for (int t = 0; t < 40; ++t)
        engine.Tick();
    EXPECT_TRUE(Sent(port).empty());
    EXPECT_EQ(channel(0).elapsed, before.elapsed);
    EXPECT_EQ(channel(0).stepIndex, before.stepIndex);
    EXPECT_EQ(channel(0).applyPosition, before.applyPosition);
    EXPECT_EQ(channel(0).gatePhaseOn, before.gatePhaseOn);

    channel(0).status = Running;
    engine.Tick();
    EXPECT_EQ(Sent(port), (std::vector<double>{100}));

    channel(0).status = Paused;
    const float elapsed = channel(0).elapsed;
    for (int t = 0; t < 10; ++t)
        engine.Tick();
    EXPECT_EQ(Sent(port), (std::vector<double>{0})); // exactly one 0 Hz, then nothing
    EXPECT_EQ(channel(0).elapsed, elapsed);
}

TEST_F(Tick, TheGateAlternatesTheFrequencyWithSilence) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"});
    channel(0).gate4Hz = true;
    EXPECT_EQ(RunTicks(*this, engine, port, 6), (std::vector<double>{100, 0, 100, 0, 100, 0}));
}

TEST_F(Tick, ApplyPatternsModulateOneFactorPerTick) {
    struct Case {
        const char* pattern;
        double step;
        std::vector<double> outputs;
    };
    const Case cases[] = {
        {"Frequencies Directly", 100, {100, 100, 100}},
        {"Octal Harmonics 2 Stage Wobble", 100, {100, 200, 100, 200}},
        {"Odd Harmonics 4 Stage Wobble", 100, {100, 300, 500, 300, 100}},
        {"Fibonacci Series 5 Stage Wobble", 10, {10, 10, 20, 30, 20, 10}},
        {"Natural Log 4 Step Wobble", 10, {10, 200.855369232, 4034.287934927, 200.855369232, 10}},
        {".02% 4 Stage Wobble", 1000, {1000, 1000.2, 1000, 999.8, 1000}},
    };
    for (const Case& c : cases) {
        const int pattern = int(ApplyPatternNames().indexOf(QString::fromLatin1(c.pattern)));
        ASSERT_GE(pattern, 0) << c.pattern;
        ChannelEngine e(bank, apply, &display);
        e.channels[0].GeneratorPresent = true;
        e.channels[0].steps.load({NumberText(c.step) + ";100"});
        e.channels[0].stepCount = 1;
        e.channels[0].applyPattern = std::int16_t(pattern);
        e.channels[0].status = Running;
        std::vector<double> outputs;
        for (std::size_t t = 0; t < c.outputs.size(); ++t) {
            e.Tick();
            outputs.push_back(e.channels[0].outputFrequency);
        }
        ASSERT_EQ(outputs.size(), c.outputs.size());
        for (std::size_t t = 0; t < outputs.size(); ++t)
            EXPECT_NEAR(outputs[t], c.outputs[t], 1e-9) << c.pattern << " tick " << t + 1;
    }
}

TEST_F(Tick, AnApplyFactorNeverLiftsAStepAboveTheCeiling) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"7999000;10"}, "1", int(ApplyPatternNames().indexOf("Octal Harmonics 2 Stage Wobble")));
    EXPECT_EQ(RunTicks(*this, engine, port, 4), (std::vector<double>{7999000}));
    EXPECT_EQ(channel(0).outputFrequency, 7999000);
}

TEST_F(Tick, AnApplyPatternOutsideTheTableLeavesTheFrequencyUnmodulated) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"}, "1", 60);
    EXPECT_EQ(RunTicks(*this, engine, port, 3), (std::vector<double>{100}));
}

TEST_F(Tick, ConcurrentDuplicatesSkipOnlyForTheSameNames) {
    struct Case {
        const char* otherNames;
        std::vector<double> first;
    };
    const Case cases[] = {
        {"Ann Lee", {728, 500}}, // tick 2: the 728 Hz step is left at once
        {"ann lee", {728}},      // names differ in case: nothing happens
    };
    for (const Case& c : cases) {
        ChannelEngine e(bank, apply, &display);
        auto p0 = std::make_unique<FakeSerialPort>();
        auto p1 = std::make_unique<FakeSerialPort>();
        FakeSerialPort& first = *p0;
        FakeSerialPort& second = *p1;
        bank.setPort(0, std::move(p0));
        bank.setPort(1, std::move(p1));
        for (int ch : {0, 1}) {
            e.channels[ch].GeneratorPresent = true;
            e.channels[ch].steps.load({"728;10", "500;10"});
            e.channels[ch].stepCount = 2;
            e.channels[ch].status = Running;
        }
        e.channels[0].clientNames = QStringLiteral("Ann Lee");
        e.channels[0].skipDuplicates = true;
        e.channels[1].clientNames = QString::fromLatin1(c.otherNames);
        e.Tick();
        e.Tick();
        EXPECT_EQ(Sent(first), c.first) << c.otherNames;
        EXPECT_EQ(Sent(second), (std::vector<double>{728})) << "the other channel runs on";
    }
}

TEST_F(Tick, CollisionsAreCountedWhileTimeStillAdvances) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"});
    engine.values.WriteInProgress = true;
    engine.Tick();
    EXPECT_EQ(engine.values.WriteConflicts, 1);
    EXPECT_EQ(display.writeConflicts, "1");
    EXPECT_FLOAT_EQ(channel(0).elapsed, 0.125f);
    EXPECT_TRUE(port.writes.isEmpty());

    engine.values.WriteInProgress = false;
    engine.values.TickInProgress = true;
    engine.Tick();
    EXPECT_EQ(engine.values.TimerConflicts, 1);
    EXPECT_EQ(display.timerConflicts, "1");
    EXPECT_FLOAT_EQ(channel(0).elapsed, 0.25f);

    engine.ResetValues();
    EXPECT_EQ(engine.values.TimerConflicts, 0);
    EXPECT_EQ(engine.values.WriteConflicts, 0);
    EXPECT_EQ(display.timerConflicts, "0");
    EXPECT_EQ(display.writeConflicts, "0");
}

TEST_F(Tick, ATickFiringInsideAWriteOrATickOnlyCountsAndAdvancesTime) {
    FakeSerialPort& port = Attach(0);
    Attach(1);
    Run(0, {"100;10"});
    Run(1, {"200;10"});
    int inner = 0;
    port.onWrite = [&](const QByteArray&) {
        ++inner;
        engine.Tick(); // the event loop ran a tick while the command was on its way
    };
    engine.Tick();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(engine.values.WriteConflicts, 1);
    // Channel 1 had just entered its step (elapsed 0) when the inner tick gave it one tick of time.
    EXPECT_FLOAT_EQ(channel(0).elapsed, 0.125f);
    EXPECT_FALSE(engine.values.WriteInProgress);

    port.onWrite = nullptr;
    display.onCaption = [&] { engine.Tick(); };
    channel(0).elapsed = 100; // force a step change, whose caption lets a tick in
    engine.Tick();
    display.onCaption = nullptr;
    EXPECT_GE(engine.values.TimerConflicts, 1);
    EXPECT_FALSE(engine.values.TickInProgress);
}

TEST_F(Tick, AFailedWriteIsRecordedAndNotRepeated) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"});
    port.failWrites = true;
    int attempts = 0;
    port.onWrite = [&](const QByteArray&) { ++attempts; };
    for (int t = 0; t < 5; ++t)
        engine.Tick();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(channel(0).lastSentFrequency, 100);
    EXPECT_FALSE(engine.values.WriteInProgress);
}

TEST_F(Tick, ChannelsWithoutAGeneratorAreLeftAlone) {
    Run(5, {"100;10"});
    engine.Tick();
    EXPECT_EQ(channel(5).stepIndex, 0);
    EXPECT_FLOAT_EQ(channel(5).elapsed, 0.125f); // time still runs
}

TEST_F(Tick, AFullTableEndsOrLoopsAfterItsLastRow) {
    QStringList lines;
    for (int i = 1; i <= StepCapacity + 5; ++i)
        lines.append(QString::number(i) + ";0");
    for (const char* repeat : {"1", "0"}) {
        ChannelEngine e(bank, apply, &display);
        e.channels[0].GeneratorPresent = true;
        e.channels[0].steps.load(lines);
        e.channels[0].stepCount = int(lines.size());
        e.channels[0].repeatProgram = QString::fromLatin1(repeat);
        e.channels[0].status = Running;
        for (int t = 0; t < StepCapacity; ++t)
            e.Tick();
        EXPECT_EQ(e.channels[0].stepIndex, StepCapacity);
        EXPECT_EQ(e.channels[0].outputFrequency, StepCapacity);
        e.Tick();
        if (*repeat == '0') {
            EXPECT_EQ(e.channels[0].status, Running);
            EXPECT_EQ(e.channels[0].stepIndex, 1);
        } else {
            EXPECT_EQ(e.channels[0].status, Stopped);
            EXPECT_EQ(e.channels[0].stepIndex, 0);
            EXPECT_EQ(e.channels[0].outputFrequency, 0);
        }
    }
}

TEST(StatusLook, EachStatusHasItsButtonAndColour) {
    EXPECT_EQ(LookOfStatus(Stopped), (StatusLook{StateButton::Finish, true, {255, 192, 192}}));
    EXPECT_EQ(LookOfStatus(Paused), (StatusLook{StateButton::Pause, true, {255, 255, 192}}));
    EXPECT_EQ(LookOfStatus(Running), (StatusLook{StateButton::Start, false, {192, 255, 192}}));
    EXPECT_EQ(LookOfStatus(Held), (StatusLook{StateButton::Hold, true, {255, 224, 192}}));
}

} // namespace
} // namespace halvex::test
