// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"

#include "support/Numbers.h"

namespace halvex::test {
namespace {

using Tick = EngineFixture;

// What one channel received on each tick: nothing, or one frequency.
std::vector<double> RunTicks(EngineFixture& f, ChannelEngine& engine, FakeSerialPort& port, int ticks,
                             std::vector<int>* ticksWithCommand = nullptr) {
    // Sent empties the port's list, so draining it after each tick ties a command to the tick that
    // caused it. Ticks are numbered from 1 within this call, not from the engine's first tick; a
    // caller that has already ticked the engine must add those ticks itself.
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
    // 528;2 then 0;1 at 8 ticks a second: 528 Hz on tick 1, 0 Hz on tick 17, the end on tick 25.
    struct Case {
        const char* repeat;
        bool open;
        int statusAfter25;
        int stepAfter25;
        const char* captionAfter25;
        std::vector<int> selectedRows;
        std::vector<int> commandTicks;
        std::vector<double> sent;
    };
    const Case cases[] = {
        {"1", true, Stopped, 0, "3\n0%", {0, 1}, {1, 17}, {528, 0}},
        {"", true, Stopped, 0, "3\n0%", {0, 1}, {1, 17}, {528, 0}},
        {"00", true, Stopped, 0, "3\n0%", {0, 1}, {1, 17}, {528, 0}}, // only the text "0" loops
        {" 0", true, Stopped, 0, "3\n0%", {0, 1}, {1, 17}, {528, 0}},
        {"1", false, Stopped, 0, "3\n0%", {}, {1, 17}, {528, 0}},
        {"0", true, Running, 1, "3\n50%", {0, 1, 0}, {1, 17, 25}, {528, 0, 528}},
        {"0", false, Running, 1, "3\n50%", {}, {1, 17, 25}, {528, 0, 528}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string("repeat '") + c.repeat + (c.open ? "', open" : "', not open");
        RecordingDisplay shown;
        ChannelEngine e(bank, apply, &shown);
        const int ch = 2;
        auto owned = std::make_unique<FakeSerialPort>();
        FakeSerialPort& port = *owned;
        bank.setPort(ch, std::move(owned), DdsGeneratorModel());
        ChannelState& s = e.channels[ch];
        s.GeneratorPresent = true;
        s.steps.load({"528;2", "0;1"});
        s.stepCount = 2;
        s.repeatProgram = QString::fromLatin1(c.repeat);
        s.status = Running;
        e.values.openChannel = c.open ? ch : -1;

        std::vector<int> commandTicks;
        std::vector<double> sent;
        for (int t = 1; t <= 30; ++t) {
            e.Tick();
            for (double hz : Sent(port)) {
                sent.push_back(hz);
                commandTicks.push_back(t);
            }
            if (t == 25) {
                EXPECT_EQ(s.status, c.statusAfter25) << what;
                EXPECT_EQ(s.stepIndex, c.stepAfter25) << what;
                EXPECT_EQ(shown.captions[ch], c.captionAfter25) << what;
                EXPECT_EQ(shown.selectedRows, c.selectedRows) << what;
                if (c.statusAfter25 == Stopped && c.open) { // the open channel is painted whole
                    EXPECT_EQ(shown.looks.value(ch), LookOfStatus(Stopped)) << what;
                } else if (c.statusAfter25 == Stopped) { // any other only on its button
                    EXPECT_FALSE(shown.looks.contains(ch)) << what;
                    EXPECT_EQ(shown.colours.value(ch), StoppedColour) << what;
                } else {
                    EXPECT_TRUE(shown.looks.isEmpty() && shown.colours.isEmpty()) << what;
                }
            }
        }
        EXPECT_EQ(commandTicks, c.commandTicks) << what;
        EXPECT_EQ(sent, c.sent) << what;
    }
}

TEST_F(Tick, ADwellIsHeldInWholeSecondsHalvesToEven) {
    // At 8 ticks a second a step of d whole seconds entered on tick 1 is left on tick 8d + 1; a step of
    // dwell 0 lasts one tick.
    struct Case {
        const char* dwell;
        int heldDwell;
        // Counted from the engine's first tick, the one that enters the step under test.
        int nextStepTick;
    };
    const Case cases[] = {
        {"2", 2, 17}, {"2.5", 2, 17}, {"3.5", 4, 33}, {"1.5", 2, 17},
        {"0", 0, 2},  {"0.4", 0, 2},  {"0.6", 1, 9},  {"2.51", 3, 25},
    };
    for (const Case& c : cases) {
        ChannelEngine e(bank, apply, &display);
        FakeSerialPort& port = AttachTo(e, 0);
        RunOn(e.channels[0], {QStringLiteral("100;") + QString::fromLatin1(c.dwell), "200;5"});
        // The first tick runs apart from the rest so that heldDwell can be read right after the
        // step is entered, when the rounding has taken place.
        e.Tick();
        EXPECT_EQ(e.channels[0].heldDwell, c.heldDwell) << c.dwell;
        ASSERT_EQ(Sent(port), std::vector<double>{100}) << c.dwell;
        std::vector<int> ticks;
        // Forty more ticks reach tick 41. That covers the latest change, tick 33 for a dwell of
        // 3.5, and stops short of the earliest program end: with dwell 0 the second step starts on
        // tick 2 and its 5 s run out on tick 42, which would add a 0 Hz command.
        const std::vector<double> sent = RunTicks(*this, e, port, 40, &ticks);
        ASSERT_EQ(sent, (std::vector<double>{200})) << c.dwell;
        // RunTicks started counting after the tick above, so one is added. Reading ticks[0] is
        // valid because the assertion before it ends the test unless exactly one command came.
        EXPECT_EQ(ticks[0] + 1, c.nextStepTick) << c.dwell;
    }
}

TEST_F(Tick, TheCaptionShowsTheWholePercentOfStepsDone) {
    // p = step / steps x 100 in 64-bit floats, kept as a 32-bit float, at most 100, shown rounded down.
    struct Case {
        int rows;
        int stepCount;
        int ticks; // one step a tick: the step number afterwards
        const char* caption;
    };
    const Case cases[] = {
        {8, 8, 3, "12\n37%"},  {100, 100, 29, "12\n29%"}, {100, 100, 53, "12\n53%"},
        {2, 1, 2, "12\n100%"}, {2, 0, 1, "12\n0%"},       {100, 100, 100, "12\n100%"},
    };
    for (const Case& c : cases) {
        RecordingDisplay shown;
        ChannelEngine e(bank, apply, &shown);
        bank.setPort(11, std::make_unique<FakeSerialPort>(), DdsGeneratorModel());
        ChannelState& s = e.channels[11];
        s.GeneratorPresent = true;
        QStringList lines;
        for (int r = 1; r <= c.rows; ++r)
            lines.append(QString::number(r) + ";0");
        s.steps.load(lines);
        s.stepCount = c.stepCount;
        s.status = Running;
        for (int t = 0; t < c.ticks; ++t)
            e.Tick();
        ASSERT_EQ(s.stepIndex, c.ticks);
        EXPECT_EQ(shown.captions[11], c.caption) << c.rows << ' ' << c.stepCount << ' ' << c.ticks;
    }
}

TEST_F(Tick, ElapsedAndTheOpenChannelsSecondsAdvanceByTickLengths) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;3", "200;1"});
    Attach(1); // running too, but its control box is not open: its seconds and rows are not shown
    Run(1, {"300;1", "400;5"});
    engine.values.openChannel = 0;
    // Channel index 1 changes to its second step on tick 9, well inside these 24 ticks, so a row
    // selection that ignored openChannel would show up in selectedRows.
    for (int t = 0; t < 24; ++t)
        engine.Tick();
    EXPECT_EQ(channel(0).stepIndex, 1); // 3 s at 8 ticks a second is 24 ticks
    EXPECT_EQ(display.elapsed, "2");    // 2.875 s, rounded down
    // The tick that enters a step leaves elapsed at 0, so 24 ticks give 23 x 0.125 = 2.875 s.
    EXPECT_FLOAT_EQ(channel(0).elapsed, 2.875f);
    EXPECT_EQ(display.selectedRows, std::vector<int>{0});
    engine.Tick();
    EXPECT_EQ(channel(0).stepIndex, 2);
    EXPECT_EQ(display.selectedRows, (std::vector<int>{0, 1}));
    EXPECT_EQ(display.elapsed, "3"); // shown before the step change resets it
    EXPECT_EQ(Sent(port), (std::vector<double>{100, 200}));
}

TEST_F(Tick, ASweepRisesFromItsStartAndNeverOutputsItsEnd) {
    FakeSerialPort& port = Attach(0);
    // Eight ticks of 0.125 s split the 100 Hz climb into 12.5 Hz parts, so the last output is
    // 187.5: on the tick that would reach 200 the next step is entered. The fixed 100 Hz then
    // holds for ticks 9 to 16 with a single command, the dwell of 0 takes tick 17, and the program
    // ends on tick 18.
    Run(0, {"100-200;1", "100-0;1", "50-80;0"});
    const auto sent = RunTicks(*this, engine, port, 18);
    const std::vector<double> expected = {100, 112.5, 125, 137.5, 150, 162.5, 175, 187.5, // the sweep
                                          100,                                            // end 0: no sweep
                                          50, // dwell 0: start only
                                          0}; // end of program
    EXPECT_EQ(sent, expected);
}

TEST_F(Tick, ASweepRunsOverTheHeldDwell) {
    // 1.5 s is held as 2 s: the sweep climbs 100 Hz in 16 ticks, 6.25 Hz a tick.
    FakeSerialPort& port = Attach(0);
    Run(0, {"100-200;1.5"});
    std::vector<double> expected;
    // Multiples of 6.25 are exact both in hundredths of a hertz, as the port receives them, and in
    // binary, so the lists can be compared for equality without a tolerance.
    for (int t = 0; t < 16; ++t)
        expected.push_back(100 + t * 6.25);
    expected.push_back(0);
    EXPECT_EQ(RunTicks(*this, engine, port, 20), expected);
}

TEST_F(Tick, HeldAndPausedChannels) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"});
    // The gate changes the output on every running tick, so silence under Held below cannot be
    // mistaken for a steady frequency that simply needs no new command.
    channel(0).gate4Hz = true;
    engine.Tick(); // 100
    engine.Tick(); // 0 (gate)
    EXPECT_EQ(Sent(port), (std::vector<double>{100, 0}));

    channel(0).status = Held;
    // A full copy of the state is the reference: a held channel must freeze its time, step, Apply
    // position and gate phase together, or it would resume out of place.
    const ChannelState before = channel(0);
    for (int t = 0; t < 40; ++t)
        engine.Tick();
    EXPECT_TRUE(Sent(port).empty());
    EXPECT_EQ(channel(0).elapsed, before.elapsed);
    EXPECT_EQ(channel(0).stepIndex, before.stepIndex);
    EXPECT_EQ(channel(0).applyPosition, before.applyPosition);
    EXPECT_EQ(channel(0).gatePhaseOn, before.gatePhaseOn);

    // The hold began in the gate's silent phase, so the first tick after it must bring the
    // frequency. This shows that the phase went on from where it stood.
    channel(0).status = Running;
    engine.Tick();
    EXPECT_EQ(Sent(port), (std::vector<double>{100}));
    // Held on the frequency: the generator keeps it, nothing is sent, not even 0 Hz.
    channel(0).status = Held;
    for (int t = 0; t < 10; ++t)
        engine.Tick();
    EXPECT_TRUE(Sent(port).empty());
    EXPECT_EQ(channel(0).outputFrequency, 100);

    for (const int idle : {Paused, Stopped}) {
        channel(0).status = Running;
        engine.Tick();
        // The gate may land on silence here. One more tick brings back the frequency, so that the
        // single 0 Hz expected below comes from the idle status and not from the gate.
        if (!channel(0).gatePhaseOn)
            engine.Tick();
        ASSERT_NE(Sent(port).back(), 0); // the last command carried the frequency

        channel(0).status = idle;
        const float elapsed = channel(0).elapsed;
        const int step = channel(0).stepIndex;
        for (int t = 0; t < 10; ++t)
            engine.Tick();
        EXPECT_EQ(Sent(port), (std::vector<double>{0})) << idle; // exactly one 0 Hz, then nothing
        EXPECT_EQ(channel(0).elapsed, elapsed) << idle;
        EXPECT_EQ(channel(0).stepIndex, step) << idle;
    }
}

TEST_F(Tick, TheGateAlternatesTheFrequencyWithSilence) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"});
    channel(0).gate4Hz = true;
    // Without the gate a steady step brings one command; here all six ticks bring one, since the
    // output changes each time.
    EXPECT_EQ(RunTicks(*this, engine, port, 6), (std::vector<double>{100, 0, 100, 0, 100, 0}));
}

// The pattern supplies one factor per tick and starts over after its last: 1, 3, 5, 3 on a 100 Hz
// step gives 100, 300, 500, 300, then 100 again. With the gate on, ticks 2, 4 and 6 are silenced
// but still use up their factors, so tick 3 gives 500 and not 300.
TEST_F(Tick, ApplyPatternsModulateOneFactorPerTick) {
    struct Case {
        const char* pattern;
        double step;
        std::vector<double> outputs;
        bool gate = false;
    };
    const Case cases[] = {
        {"Frequencies Directly", 100, {100, 100, 100}},
        {"Octal Harmonics 2 Stage Wobble", 100, {100, 200, 100, 200}},
        {"Odd Harmonics 4 Stage Wobble", 100, {100, 300, 500, 300, 100}},
        {"Fibonacci Series 5 Stage Wobble", 10, {10, 10, 20, 30, 20, 10}},
        {"Natural Log 4 Step Wobble", 10, {10, 200.855369232, 4034.287934927, 200.855369232, 10}},
        {".02% 4 Stage Wobble", 1000, {1000, 1000.2, 1000, 999.8, 1000}},
        // The position moves on the ticks the gate silences too.
        {"Odd Harmonics 4 Stage Wobble", 100, {100, 0, 500, 0, 100, 0, 500}, true},
    };
    for (const Case& c : cases) {
        const int pattern = int(ApplyPatternNames().indexOf(QString::fromLatin1(c.pattern)));
        // indexOf gives -1 for a name that is not in the list; stopping here keeps that from being
        // used as a pattern number.
        ASSERT_GE(pattern, 0) << c.pattern;
        ChannelEngine e(bank, apply, &display);
        e.channels[0].GeneratorPresent = true;
        // A dwell of 100 s is far longer than the few ticks run, so no step change disturbs the
        // sequence.
        RunOn(e.channels[0], {NumberText(c.step) + ";100"}, QStringLiteral("1"), pattern);
        e.channels[0].gate4Hz = c.gate;
        std::vector<double> outputs;
        for (std::size_t t = 0; t < c.outputs.size(); ++t) {
            e.Tick();
            // The output is read from the channel because a port command carries only hundredths
            // of a hertz, too coarse for a value such as 200.855369232.
            outputs.push_back(e.channels[0].outputFrequency);
        }
        ASSERT_EQ(outputs.size(), c.outputs.size());
        for (std::size_t t = 0; t < outputs.size(); ++t)
            EXPECT_NEAR(outputs[t], c.outputs[t], 1e-9) << c.pattern << " tick " << t + 1;
    }
}

TEST_F(Tick, APositionPastRow500StartsAgainAtOne) {
    // No built pattern has more than 500 factors; a slot that claims more still wraps after row 500.
    const int slot = ApplyTable::PatternCount + 2;
    // Entry 0 holds the number of factors and the factors start at entry 1. Only the first is 2,
    // so an output of 200 Hz marks the ticks on which position 1 is in use.
    apply.set(slot, 0, 600);
    for (int k = 1; k < ApplyTable::Entries; ++k)
        apply.set(slot, k, k == 1 ? 2 : 1);
    Attach(0);
    // The dwell of 1000 s is 8000 ticks, so the step outlasts the 501 ticks needed to see the
    // wrap.
    Run(0, {"100;1000"}, "1", slot);
    engine.Tick();
    EXPECT_EQ(channel(0).outputFrequency, 200);
    for (int t = 2; t <= 500; ++t)
        engine.Tick();
    EXPECT_EQ(channel(0).applyPosition, 500);
    EXPECT_EQ(channel(0).outputFrequency, 100);
    engine.Tick();
    EXPECT_EQ(channel(0).applyPosition, 1);
    EXPECT_EQ(channel(0).outputFrequency, 200);
}

TEST_F(Tick, AnApplyFactorNeverLiftsAStepAboveTheCeiling) {
    const int octal2 = int(ApplyPatternNames().indexOf("Octal Harmonics 2 Stage Wobble"));
    struct Case {
        const char* step;
        std::vector<double> sent;
    };
    // The ceiling is the channel's initial maxFrequency of 8,000,000 Hz. In the first case ticks 2
    // and 4 are over it and send nothing, and tick 3 returns to 7,999,000, which was the last
    // frequency sent and is not repeated; so four ticks give one command.
    const Case cases[] = {
        {"7999000;10", {7999000}},                            // 15,998,000 Hz is left out
        {"4000000;10", {4000000, 8000000, 4000000, 8000000}}, // the ceiling itself may be sent
    };
    for (const Case& c : cases) {
        ChannelEngine e(bank, apply, &display);
        FakeSerialPort& port = AttachTo(e, 0);
        RunOn(e.channels[0], {QString::fromLatin1(c.step)}, QStringLiteral("1"), octal2);
        EXPECT_EQ(RunTicks(*this, e, port, 4), c.sent) << c.step;
    }
}

TEST_F(Tick, TheChannelsMultiplierReachesTheCommand) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"});
    channel(0).multiplier = 2;
    engine.Tick();
    // The raw bytes are compared here to fix the format: "bf", nine digits counting hundredths of
    // a hertz, and a newline. 100 Hz times 2 is 200 Hz, or 20000 hundredths.
    EXPECT_EQ(port.writes, QList<QByteArray>{"bf000020000\n"});
    EXPECT_EQ(channel(0).lastSentFrequency, 100); // the frequency before the multiplier
}

TEST_F(Tick, AnApplyPatternOutsideTheTableLeavesTheFrequencyUnmodulated) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"}, "1", 60);
    // Three ticks bring one command because the unmodulated frequency stays at 100 Hz and a repeat
    // is not sent.
    EXPECT_EQ(RunTicks(*this, engine, port, 3), (std::vector<double>{100}));
}

TEST_F(Tick, ConcurrentDuplicatesSkipOnlyForTheSameNames) {
    // Channel `skipping` has the option; both run "728;10", "500;10" unless a case says otherwise. On
    // tick 2 both stand on their first step.
    struct Case {
        const char* what;
        int skipping;
        const char* names0;
        const char* names1;
        const char* first1; // channel 1's first step
        int status1;
        std::vector<double> skipperSent;
    };
    const QStringList program = {"728;10", "500;10"};
    // The names must be equal including case and must not be empty, the frequencies must match,
    // and the other channel must be running. In the skipping cases 728 is still sent first: the
    // step is entered on tick 1 and left on tick 2.
    const Case cases[] = {
        {"same names, lower index", 0, "Ann Lee", "Ann Lee", "728;10", Running, {728, 500}},
        {"same names, higher index", 1, "Ann Lee", "Ann Lee", "728;10", Running, {728, 500}},
        {"names differ in case", 0, "Ann Lee", "ann lee", "728;10", Running, {728}},
        {"no names", 0, "", "", "728;10", Running, {728}},
        {"another frequency", 0, "Ann Lee", "Ann Lee", "729;10", Running, {728}},
        {"other channel paused", 0, "Ann Lee", "Ann Lee", "728;10", Paused, {728}},
        {"both resting", 0, "Ann Lee", "Ann Lee", "0;10", Running, {}}, // a x b is 0
    };
    for (const Case& c : cases) {
        ChannelEngine e(bank, apply, &display);
        FakeSerialPort* ports[] = {&AttachTo(e, 0), &AttachTo(e, 1)};
        const QString first1 = QString::fromLatin1(c.first1);
        // When channel 1's step is a rest, channel 0 gets the same rest, so the two frequencies
        // are equal and only the zero keeps the step from being skipped.
        const bool rests = first1.startsWith(u'0');
        for (int ch : {0, 1})
            RunOn(e.channels[std::size_t(ch)], {ch == 1 || rests ? first1 : program[0], program[1]});
        e.channels[0].clientNames = QString::fromLatin1(c.names0);
        e.channels[1].clientNames = QString::fromLatin1(c.names1);
        e.channels[std::size_t(c.skipping)].skipDuplicates = true;
        e.Tick();
        // The status changes only after the first tick, because a channel paused from the start
        // would never have entered the step that is to be compared.
        e.channels[1].status = c.status1; // a paused channel keeps its step
        e.Tick();
        const int other = 1 - c.skipping;
        EXPECT_EQ(Sent(*ports[c.skipping]), c.skipperSent) << c.what;
        // Only the channel with the option leaves its step; the other runs on.
        EXPECT_EQ(e.channels[std::size_t(other)].stepIndex, 1) << c.what;
        // Elapsed time stands still on a paused channel, so the 0.125 s of the second tick can be
        // expected only from a running one.
        if (e.channels[std::size_t(other)].status == Running) {
            EXPECT_FLOAT_EQ(e.channels[std::size_t(other)].elapsed, 0.125f) << c.what;
        }
    }
}

TEST_F(Tick, TheDuplicateScanSeesEveryChannelAsItStandsNow) {
    // Channel 1 skips duplicates and stands on 728 Hz (dwell 10 s) from tick 1 on.
    struct Case {
        const char* what;
        QStringList program0;
        const char* namesBefore; // channel 0's names on tick 1, then changed to channel 1's ...
        const char* namesAfter;  // ... for tick 2 (or away from them)
        int skipperStepAfter2;
    };
    const Case cases[] = {
        // Channel 0 steps onto 728 Hz on tick 2, before channel 1's turn in that very tick.
        {"a lower channel's step of this tick", {"500;0", "728;10"}, "Ann Lee", "Ann Lee", 2},
        {"names made the same between ticks", {"728;10"}, "Bo Ek", "Ann Lee", 2},
        {"names made different between ticks", {"728;10", "728;10"}, "Ann Lee", "Bo Ek", 1},
    };
    for (const Case& c : cases) {
        ChannelEngine e(bank, apply, &display);
        AttachTo(e, 0);
        AttachTo(e, 1);
        RunOn(e.channels[0], c.program0);
        RunOn(e.channels[1], {"728;10", "100;10"});
        e.channels[1].clientNames = QStringLiteral("Ann Lee");
        e.channels[1].skipDuplicates = true;
        e.channels[0].clientNames = QString::fromLatin1(c.namesBefore);
        // On tick 1 both channels enter their first steps; channel 1 meets a duplicate only when channel
        // 0 already stands on 728 Hz under the same names.
        e.Tick();
        const int skipperAfter1 = e.channels[1].stepIndex;
        e.channels[0].clientNames = QString::fromLatin1(c.namesAfter);
        e.Tick();
        EXPECT_EQ(e.channels[1].stepIndex, skipperAfter1 + c.skipperStepAfter2 - 1) << c.what;
    }
}

TEST_F(Tick, CollisionsAreCountedWhileTimeStillAdvances) {
    FakeSerialPort& port = Attach(0);
    Run(0, {"100;10"});
    // The flags are set by hand to stand for a write or a tick still under way. A tick that finds
    // one set counts a conflict, adds its length to elapsed and does nothing else: no step is
    // entered and no command is sent.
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
    EXPECT_TRUE(port.writes.isEmpty());
    EXPECT_EQ(channel(0).stepIndex, 0);
    // The second collision counted only as a timer conflict; the write count stays at 1.
    EXPECT_EQ(engine.values.WriteConflicts, 1);

    engine.values.TickInProgress = false;
    engine.Tick();
    EXPECT_EQ(Sent(port), std::vector<double>{100});
    EXPECT_EQ(engine.values.TimerConflicts, 1);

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
    // The hook runs while the write flag is set, so the inner tick sends nothing and cannot call
    // the hook again. That is why `inner` ends at 1 and does not recurse.
    port.onWrite = [&](const QByteArray&) {
        ++inner;
        engine.Tick(); // the event loop ran a tick while the command was on its way
    };
    engine.Tick();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(engine.values.WriteConflicts, 1);
    // Channel 1 had just entered its step (elapsed 0) when the inner tick gave it one tick of time.
    EXPECT_FLOAT_EQ(channel(0).elapsed, 0.125f);
    // A flag left set would turn the ticks that follow into mere conflicts without commands, so
    // both flags must be down once the outer tick returns.
    EXPECT_FALSE(engine.values.WriteInProgress);

    port.onWrite = nullptr;
    display.onCaption = [&] { engine.Tick(); };
    // 100 s is past the 10 s dwell of the only step, so the next tick ends the program and updates
    // the caption. The inner tick started from there finds TickInProgress set and returns without
    // a caption of its own.
    channel(0).elapsed = 100; // force a step change, whose caption lets a tick in
    engine.Tick();
    display.onCaption = nullptr;
    // The inner tick runs once per caption shown, so the test asks for at least one conflict and
    // does not depend on the number of captions.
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
    // The frequency is recorded as sent even though the write failed, so the four later ticks see
    // no change and do not try again.
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(channel(0).lastSentFrequency, 100);
    EXPECT_FALSE(engine.values.WriteInProgress);
}

TEST_F(Tick, ChannelsWithoutAGeneratorAreLeftAlone) {
    // Run without Attach leaves GeneratorPresent unset, so the channel is running but its step is
    // not entered.
    Run(5, {"100;10"});
    engine.Tick();
    EXPECT_EQ(channel(5).stepIndex, 0);
    EXPECT_FLOAT_EQ(channel(5).elapsed, 0.125f); // time still runs
}

TEST_F(Tick, AFullTableEndsOrLoopsAfterItsLastRow) {
    QStringList lines;
    // Five lines more than the table holds. RunOn sets stepCount to all 50,005, so the program's
    // end has to come from the end marker past row 50,000 and not from the count.
    for (int i = 1; i <= StepCapacity + 5; ++i)
        lines.append(QString::number(i) + ";0");
    for (const char* repeat : {"1", "0"}) {
        ChannelEngine e(bank, apply, &display);
        e.channels[0].GeneratorPresent = true;
        RunOn(e.channels[0], lines, QString::fromLatin1(repeat));
        // Every row has dwell 0 and so takes one tick, and row r holds r Hz: after 50,000 ticks
        // both the step and the output read 50,000, and the next tick must end or loop.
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

// Looks are compared whole, so a change to the button, the flag or the colour of a status shows up
// here. Running is the only status with the flag false.
TEST(StatusLook, EachStatusHasItsButtonAndColour) {
    EXPECT_EQ(LookOfStatus(Stopped), (StatusLook{StateButton::Finish, true, {255, 192, 192}}));
    EXPECT_EQ(LookOfStatus(Paused), (StatusLook{StateButton::Pause, true, {255, 255, 192}}));
    EXPECT_EQ(LookOfStatus(Running), (StatusLook{StateButton::Start, false, {192, 255, 192}}));
    EXPECT_EQ(LookOfStatus(Held), (StatusLook{StateButton::Hold, true, {255, 224, 192}}));
}

} // namespace
} // namespace halvex::test
