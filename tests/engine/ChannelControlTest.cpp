// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"

#include "engine/ChannelControl.h"

#include <optional>

namespace halvex::test {
namespace {

using ChannelControl = EngineFixture;

// Drives one channel through start, pause, hold, stop, jump and elapsed-time edits, and checks its
// state, the lines written to a fake serial port and what the display was told. The control
// functions change the status at once, while moving through the steps happens in engine.Tick(), so
// tests of the step position call it afterwards. The last tests copy options into a channel and
// list its steps. Hold wraps HoldChannel, which also takes a report callback, so that it fits the
// two-argument function pointer in the table of cases.
bool Hold(ChannelEngine& engine, int channel) {
    return HoldChannel(engine, channel);
}

// Empties the port's record as it returns it, so each check sees only the lines written since the
// last one.
QList<QByteArray> Take(FakeSerialPort& port) {
    QList<QByteArray> lines = port.writes;
    port.writes.clear();
    return lines;
}

TEST_F(ChannelControl, StartSendsWaveformAndDutyOnlyWhenLeavingStopped) {
    FakeSerialPort& port = Attach(0);
    channel(0).waveform = 2;
    channel(0).dutyCycle = 50;
    ASSERT_TRUE(StartChannel(engine, 0, "0"));
    // The waveform goes out before the duty cycle, and both are written by StartChannel itself,
    // without waiting for a tick.
    EXPECT_EQ(Take(port), (QList<QByteArray>{"bw2\n", "bd50\n"}));
    EXPECT_EQ(channel(0).status, Running);
    EXPECT_EQ(channel(0).repeatProgram, "0");
    EXPECT_EQ(display.looks[0], LookOfStatus(Running));
    EXPECT_FALSE(engine.values.WriteInProgress);

    // A refused start must not take over the new repeat text either, so the 0 from the first start
    // stays.
    EXPECT_FALSE(StartChannel(engine, 0, "1")); // already running: nothing at all
    EXPECT_EQ(channel(0).repeatProgram, "0");
    EXPECT_TRUE(Take(port).isEmpty());

    channel(0).status = Paused;
    // Resuming from a pause counts as a start, but the waveform and duty cycle are not sent again.
    EXPECT_TRUE(StartChannel(engine, 0, "1"));
    EXPECT_TRUE(Take(port).isEmpty());

    channel(0).status = Stopped;
    // With a write already in progress the two setup lines are left out, yet the channel still
    // starts and the call returns true.
    engine.values.WriteInProgress = true;
    EXPECT_TRUE(StartChannel(engine, 0, "1"));
    EXPECT_TRUE(Take(port).isEmpty());
    EXPECT_EQ(channel(0).status, Running);
}

TEST_F(ChannelControl, PauseAndHoldToggleTheirStatus) {
    struct Case {
        int from;
        bool (*operation)(ChannelEngine&, int);
        int to;
        // The expected return value: true only where the call puts the channel back to Running,
        // which happens when it is repeated on its own status. Pausing a held channel gives Paused
        // and returns false.
        bool back;
    };
    const Case cases[] = {
        {Stopped, PauseChannel, Paused, false}, {Paused, PauseChannel, Running, true},
        {Running, PauseChannel, Paused, false}, {Held, PauseChannel, Paused, false},
        {Stopped, Hold, Held, false},           {Paused, Hold, Held, false},
        {Running, Hold, Held, false},           {Held, Hold, Running, true},
    };
    FakeSerialPort& port = Attach(0);
    for (const Case& c : cases) {
        channel(0).status = c.from;
        // Clearing the record first means the look found afterwards was painted by this call.
        display.looks.clear();
        EXPECT_EQ(c.operation(engine, 0), c.back) << c.from;
        EXPECT_EQ(channel(0).status, c.to) << c.from;
        EXPECT_EQ(display.looks.value(0), LookOfStatus(c.to)) << c.from << " is painted";
    }
    // Across these cases neither operation writes to the port; only status and look change.
    EXPECT_TRUE(port.writes.isEmpty());
}

// Hold's report (the run log, the e-mail) is made with the new status in place but still the old look;
// the new look follows it.
TEST_F(ChannelControl, HoldPaintsItsStatusAfterTheReport) {
    Attach(0);
    for (const int from : {Running, Held}) {
        channel(0).status = from;
        // Paints the starting look, so the callback has an old look to find.
        engine.ShowChannelStatus(0);
        // Stays empty if the report is never made, which a plain bool could not tell from a report
        // of false.
        std::optional<bool> told;
        const bool released = HoldChannel(engine, 0, [&](bool r) {
            told = r;
            EXPECT_EQ(channel(0).status, r ? Running : Held);
            EXPECT_EQ(display.looks.value(0), LookOfStatus(from)) << "not painted before the report";
        });
        EXPECT_EQ(told, std::optional<bool>(released));
        EXPECT_EQ(display.looks.value(0), LookOfStatus(channel(0).status));
    }
}

TEST_F(ChannelControl, StopSilencesAndRewindsToStepOne) {
    FakeSerialPort& port = Attach(0);
    // Two steps, 528 for 2 s and a rest of 1 s. The 25 ticks below are enough to run past both.
    Run(0, {"528;2", "0;1"});
    engine.values.openChannel = 0;
    for (int t = 0; t < 25; ++t) // to the natural end: step 0
        engine.Tick();
    ASSERT_EQ(channel(0).stepIndex, 0);
    Take(port);

    channel(0).status = Held;
    channel(0).lastSentFrequency = 528;
    // StopChannel returns whether the channel was running: false here from Held, true at the end
    // of the test.
    EXPECT_FALSE(StopChannel(engine, 0));
    EXPECT_EQ(Take(port), QList<QByteArray>{"bf000000000\n"});
    EXPECT_EQ(channel(0).lastSentFrequency, 528); // the next tick sends 0 Hz once more and records it
    EXPECT_EQ(channel(0).status, Stopped);
    EXPECT_EQ(channel(0).stepIndex, 1);
    // The rewind also reloads the dwell of step 1, which is 2 s, so the restarted step gets its
    // full time.
    EXPECT_EQ(channel(0).heldDwell, 2);
    EXPECT_EQ(display.captions[0], "1\n0%");
    EXPECT_EQ(display.elapsed, "0");

    // Start after the natural end runs step 1 first, not step 2.
    StartChannel(engine, 0, "1");
    Take(port);
    engine.Tick();
    EXPECT_EQ(channel(0).stepIndex, 1);
    EXPECT_EQ(channel(0).outputFrequency, 528);
    EXPECT_TRUE(StopChannel(engine, 0));
}

TEST_F(ChannelControl, AJumpStartsTheChosenStepOnTheNextTick) {
    Attach(0);
    QStringList program;
    for (int i = 1; i <= 8; ++i)
        program.append(QString::number(i * 100) + ";10");
    Run(0, program);
    engine.Tick();
    engine.Tick();
    // The argument 4 leads to step 5: it counts from 0, while stepIndex counts from 1.
    JumpToStep(engine, 0, 4);
    engine.Tick();
    EXPECT_EQ(channel(0).stepIndex, 5);
    EXPECT_EQ(channel(0).outputFrequency, 500);
    EXPECT_FLOAT_EQ(channel(0).elapsed, 0);
    // Step 5 of 8 is 62.5 percent, shown without the fraction.
    EXPECT_EQ(display.captions[0], "1\n62%");
}

TEST_F(ChannelControl, AnElapsedEditMovesInsideTheStep) {
    Attach(0);
    Run(0, {"100;20", "200;20"});
    engine.Tick();
    channel(0).status = Stopped;
    engine.values.openChannel = 0;
    // A negative time and times far too large are refused, and the elapsed time stays as it was.
    for (const char* refused : {"-1", "999999999999999", "1e20"}) {
        SetElapsedSeconds(engine, refused);
        EXPECT_FLOAT_EQ(channel(0).elapsed, 0) << refused;
    }
    // 30 s is more than the 20 s of the step and is accepted all the same. The next tick finds the
    // step over and moves on to step 2, starting it at 0.
    SetElapsedSeconds(engine, "30");
    EXPECT_FLOAT_EQ(channel(0).elapsed, 30);
    StartChannel(engine, 0, "1");
    engine.Tick();
    EXPECT_EQ(channel(0).stepIndex, 2);

    // The edit goes to the open channel. With none open, the 5 reaches no channel and the elapsed
    // time stays 0.
    engine.values.openChannel = -1;
    SetElapsedSeconds(engine, "5");
    EXPECT_FLOAT_EQ(channel(0).elapsed, 0);
}

TEST(CopyOptionsToChannel, AppliesTheDutyAndMultiplierRules) {
    struct Case {
        const char* duty;
        const char* multiplier;
        double dutyCycle, mult;
        const char* dutyText;
        const char* multiplierText;
    };
    // The duty cycle loses its fraction, so 33.9 gives 33 and 99.99 gives 99, while 0, 100 and
    // text become 50; the text returned shows the value used. A negative multiplier acts as 1 and
    // 0 is kept, but the multiplier text comes back as typed.
    const Case cases[] = {
        {"0", "1", 50, 1, "50", "1"},          {"100", "2", 50, 2, "50", "2"},
        {"33.9", "2.5", 33, 2.5, "33", "2.5"}, {"abc", "-3", 50, 1, "50", "-3"},
        {"99.99", "0", 99, 0, "99", "0"},
    };
    for (const Case& c : cases) {
        ChannelState s;
        const RewrittenOptions r =
            CopyOptionsToChannel(s, {Waveform::Sine, true, false, c.duty, c.multiplier});
        EXPECT_EQ(s.dutyCycle, c.dutyCycle) << c.duty;
        EXPECT_EQ(s.multiplier, c.mult) << c.multiplier;
        EXPECT_EQ(r.dutyText, c.dutyText);
        EXPECT_EQ(r.multiplierText, c.multiplierText);
        EXPECT_EQ(s.waveform, 0);
        EXPECT_TRUE(s.gate4Hz);
    }
    // One channel state goes through the next three calls, so the waveform left by Triangle is
    // still there when None is applied.
    ChannelState s;
    CopyOptionsToChannel(s, {Waveform::Square, false, true, "50", "1"});
    EXPECT_EQ(s.waveform, 2);
    CopyOptionsToChannel(s, {Waveform::Triangle, false, true, "50", "1"});
    EXPECT_EQ(s.waveform, 1);
    EXPECT_TRUE(s.skipDuplicates);
    CopyOptionsToChannel(s, {Waveform::None, false, true, "50", "1"});
    EXPECT_EQ(s.waveform, 1) << "with no button selected the channel keeps its waveform";
}

TEST_F(ChannelControl, TheStepListShowsSweepsAndRests) {
    LoadStepTable(engine, 0, {"100-200;60", "0;30", "7.83;5"});
    EXPECT_EQ(channel(0).stepCount, 3);
    // A sweep is shown with spaces around its dash, a rest as 0, and the dwell is left out.
    EXPECT_EQ(StepListLines(channel(0)), QStringList({"100 - 200", "0", "7.83"}));
    // An empty program doesn't replace the steps already loaded, so the count is still 3.
    LoadStepTable(engine, 0, {});
    EXPECT_EQ(channel(0).stepCount, 3);
    EXPECT_TRUE(StepListLines(channel(1)).isEmpty());
}

} // namespace
} // namespace halvex::test
