// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationsFixture.h"

#include "engine/ChannelControl.h"
#include "i18n/LanguageTable.h"
#include "operations/BankOverview.h"
#include "operations/ProgramGraph.h"

namespace halvex::test {
namespace {

using Overview = EngineFixture;

// A channel on its way: the rows show what the channel does, the time left counts the rest of the
// current step and every later step's dwell as the tick counts it.
TEST_F(Overview, RowsShowWhatEachChannelWithAGeneratorDoes) {
    // Each case sets a position by hand against dwells of 10, 20 and 30 seconds. Five seconds into
    // step 2 leaves 20 - 5 = 15, plus the 30 of step 3. An elapsed time beyond the dwell counts as
    // 0, not as a negative that would shorten the later steps: 12 of 10 seconds gives 0 + 20 + 30.
    const struct {
        const char* what;
        ChannelStatus status;
        int step;
        float elapsed;
        int heldDwell;
        std::optional<double> left;
    } cases[] = {
        {"running in step 2", Running, 2, 5.0f, 20, 15 + 30},
        {"paused in step 2", Paused, 2, 5.0f, 20, 15 + 30},
        {"held in step 3", Held, 3, 29.5f, 30, 0.5},
        {"before its first step", Running, 0, 0.0f, 0, 10 + 20 + 30},
        {"past its step's dwell", Running, 1, 12.0f, 10, 0 + 20 + 30},
        {"stopped", Stopped, 1, 0.0f, 10, std::nullopt},
    };
    for (const auto& k : cases) {
        ChannelEngine fresh(bank, apply, &display);
        AttachTo(fresh, 4);
        ChannelState& c = fresh.channels[4];
        LoadStepTable(fresh, 4, {"100;10", "200;20", "300;30"});
        c.status = k.status;
        c.stepIndex = k.step;
        c.elapsed = k.elapsed;
        c.heldDwell = k.heldDwell;
        // The row shows 200 * 2 = 400 even in step 3, whose table entry is 300, so the value has
        // to come from the last frequency sent and not from the step table.
        c.lastSentFrequency = 200;
        c.multiplier = 2;
        c.clientNames = "Ann Lee";
        c.applyPattern = 3;
        BankOverview overview(fresh);
        const std::vector<OverviewRow> rows = overview.Rows();
        ASSERT_EQ(rows.size(), 1u) << k.what;
        const OverviewRow& r = rows[0];
        EXPECT_EQ(r.channel, 4);
        EXPECT_EQ(r.clients, "Ann Lee");
        EXPECT_EQ(r.status, k.status) << k.what;
        EXPECT_EQ(r.step, k.step);
        EXPECT_EQ(r.steps, 3);
        EXPECT_EQ(r.hertz, 400) << "what the generator sends: the frequency times the multiplier";
        EXPECT_EQ(r.secondsLeft, k.left) << k.what;
        EXPECT_FALSE(r.repeats);
        EXPECT_EQ(r.applyPattern, 3);
        EXPECT_EQ(r.colour, LookOfStatus(k.status).colour) << k.what;
    }
}

TEST_F(Overview, TheTimeLeftFollowsTheProgramAsTheTickCountsIt) {
    Attach(0);
    Attach(1);
    // Built before the step tables are loaded, so Rows() has to pick up tables that arrive later.
    BankOverview overview(engine);
    // Dwells in whole seconds as the tick rounds them; a negative dwell takes none; a rest takes its
    // dwell like any step.
    LoadStepTable(engine, 0, {"100;2.6", "200;-5", "300;4"});
    LoadStepTable(engine, 1, {"100;10", "0;5", "300;30"});
    for (int ch : {0, 1})
        channel(ch).status = Running;
    // A repeat count of "0" makes the row report a repeat, yet the time left still covers a single
    // pass: 10 + 5 + 30 = 45.
    channel(1).repeatProgram = "0";
    auto rows = overview.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].secondsLeft, 3.0 + 0 + 4);
    EXPECT_EQ(rows[1].secondsLeft, 45.0);
    EXPECT_TRUE(rows[1].repeats);

    // A program loaded again is counted again.
    LoadStepTable(engine, 0, {"100;60", "200;60"});
    EXPECT_EQ(overview.Rows()[0].secondsLeft, 120.0);
    // A channel without a generator has no row.
    channel(1).GeneratorPresent = false;
    EXPECT_EQ(overview.Rows().size(), 1u);
}

// The frequency column says what reaches the generator, whenever between two ticks it is read.
TEST_F(Overview, TheFrequencyIsWhatTheGeneratorGets) {
    Attach(2);
    Attach(5);
    BankOverview overview(engine);
    auto row = [&](int ch) {
        for (const OverviewRow& r : overview.Rows())
            if (r.channel == ch)
                return r;
        ADD_FAILURE() << "no row for channel " << ch;
        return OverviewRow();
    };

    // A gated channel sends its step's frequency and 0 Hz on alternate ticks; every refresh shows the
    // step's frequency, times the multiplier, as gated.
    Run(2, {"1000;10", "100-200;10"});
    channel(2).gate4Hz = true;
    channel(2).multiplier = 2;
    for (int tick = 1; tick <= 4; ++tick) {
        engine.Tick();
        EXPECT_TRUE(row(2).gated) << tick;
        EXPECT_EQ(row(2).hertz, 2000) << "tick " << tick << ", last sent " << channel(2).lastSentFrequency;
    }
    // In a sweep, the point it has reached: 5 s into 100 to 200 Hz over 10 s.
    channel(2).stepIndex = 2;
    channel(2).heldDwell = 10;
    channel(2).elapsed = 4.875f;
    engine.Tick();
    EXPECT_EQ(row(2).hertz, 300);
    // Held, its generator keeps one frequency and no gate runs.
    channel(2).status = Held;
    EXPECT_FALSE(row(2).gated);
    EXPECT_EQ(row(2).hertz, channel(2).lastSentFrequency * 2);

    // A pulled generator is not connected, whatever was sent to it last.
    Run(5, {"1000;60"});
    engine.Tick();
    EXPECT_TRUE(row(5).connected);
    bank.setGeneratorGone(5, true);
    EXPECT_FALSE(row(5).connected);
    EXPECT_TRUE(row(2).connected);
}

using OverviewOfOperations = OperationsFixture;

// Erase Channel forgets the channel's program, though its rows and position stay for the next load:
// the overview and the graph show it as a channel without a program until a program is loaded again.
TEST_F(OverviewOfOperations, AnErasedChannelShowsNoProgramUntilItIsLoadedAgain) {
    Attach(3);
    BankOverview overview(engine);
    window.fieldOptions.applyPattern = 3;
    Open(3);
    channel(3).stepIndex = 2;
    ASSERT_EQ(overview.Rows()[0].steps, 2);
    ASSERT_EQ(ProgramGraph(channel(3)).steps().size(), 2u);

    operations.EraseChannel();
    ASSERT_EQ(engine.values.openChannel, -1);
    OverviewRow erased = overview.Rows()[0];
    EXPECT_EQ(erased.clients, "");
    EXPECT_EQ(erased.step, 0);
    EXPECT_EQ(erased.steps, 0);
    EXPECT_EQ(erased.applyPattern, 0);
    EXPECT_FALSE(erased.secondsLeft);
    EXPECT_TRUE(ProgramGraph(channel(3)).steps().empty());

    window.editorFields.setNames = QStringList{"Other"};
    window.editorFields.steps = QStringList{"440;30", "0;10", "880;30"};
    operations.LoadChannel(3);
    const OverviewRow loaded = overview.Rows()[0];
    EXPECT_EQ(loaded.step, 2) << "the position survives, as it does for any load";
    EXPECT_EQ(loaded.steps, 3);
    EXPECT_EQ(loaded.applyPattern, 3);
    EXPECT_EQ(ProgramGraph(channel(3)).steps().size(), 3u);
}

// The step table holds 50,000 rows, but a channel file may hold more lines: the channel keeps their
// full count, and the percent on its button and the overview's "n / N" count against it.
TEST_F(OverviewOfOperations, AProgramOfMoreThan50000LinesKeepsItsLineCount) {
    Attach(0);
    QStringList lines;
    for (int s = 0; s < 100000; ++s)
        lines << QStringLiteral("100;1");
    window.editorFields.steps = lines;
    Open(0);
    ASSERT_EQ(channel(0).stepCount, 100000);

    ChannelState& c = channel(0);
    c.status = Running;
    c.stepIndex = 49999;
    c.heldDwell = 1;
    c.elapsed = 0.875f;
    engine.Tick(); // into the last row the table holds
    ASSERT_EQ(c.stepIndex, 50000);
    EXPECT_EQ(display.captions[0], ChannelCaption(0, 50));
    BankOverview overview(engine);
    EXPECT_EQ(overview.Rows()[0].step, 50000);
    EXPECT_EQ(overview.Rows()[0].steps, 100000);
}

TEST(OverviewTexts, DurationsEndTimesAndStatusWords) {
    // Fractions are cut, not rounded (59.9 gives 0:59), negative times show as zero, and the hour
    // part appears from 3600 seconds on without rolling over into days.
    const struct {
        double seconds;
        const char* text;
    } durations[] = {{0, "0:00"},       {59.9, "0:59"}, {61, "1:01"},         {3600, "1:00:00"},
                     {3723, "1:02:03"}, {-4, "0:00"},   {360000, "100:00:00"}};
    for (const auto& d : durations)
        EXPECT_EQ(OverviewDurationText(d.seconds), d.text) << d.seconds;

    LanguageTable texts;
    // One minute before midnight: 45.7 seconds stay on the same day, while 120 seconds end at
    // 00:01:00 on the next one and so need the date.
    const QDateTime now(QDate(2026, 12, 24), QTime(23, 59, 0));
    OverviewRow row;
    row.status = Running;
    row.secondsLeft = 45.7;
    EXPECT_EQ(OverviewEndText(texts, row, now), "23:59:45");
    row.secondsLeft = 120;
    EXPECT_EQ(OverviewEndText(texts, row, now), "2026-12-25 00:01:00") << "the date when it is not today";
    // The 120 seconds are still set, so a repeating program hides its end time.
    row.repeats = true;
    EXPECT_EQ(OverviewEndText(texts, row, now), "repeats");
    row.status = Stopped;
    // The repeat flag is still set, so a stopped row without a time left gives an empty text
    // rather than the repeat word.
    row.secondsLeft.reset();
    EXPECT_EQ(OverviewEndText(texts, row, now), "");

    const std::pair<ChannelStatus, const char*> words[] = {
        {Stopped, "Stopped"}, {Running, "Running"}, {Paused, "Paused"}, {Held, "Held"}};
    for (const auto& [status, word] : words)
        EXPECT_EQ(ChannelStateText(texts, status), word);
}

} // namespace
} // namespace halvex::test
