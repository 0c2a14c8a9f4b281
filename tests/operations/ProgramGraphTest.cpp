// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"

#include "engine/ChannelControl.h"
#include "operations/ProgramGraph.h"

#include <cmath>

namespace halvex::test {
namespace {

using Graph = EngineFixture;

// 0-10 s 100 Hz, 10-20 s a rest, 20-40 s a sweep from 1 kHz to 10 kHz, and a step of no time.
TEST_F(Graph, StepsStandOnTheTimeLineAndTheLogarithmicAxis) {
    LoadStepTable(engine, 0, {"100;10", "0;10", "1000-10000;20", "10000;0"});
    const ProgramGraph g(channel(0));
    ASSERT_EQ(g.steps().size(), 4u);
    EXPECT_EQ(g.totalSeconds(), 40);
    EXPECT_EQ(g.lowestHertz(), 100);
    EXPECT_EQ(g.highestHertz(), 10000);
    EXPECT_EQ(g.steps()[2].start, 20);
    EXPECT_TRUE(g.steps()[1].rest());

    const QRectF area(0, 0, 400, 200);
    EXPECT_DOUBLE_EQ(g.X(area, 20), 200);
    EXPECT_DOUBLE_EQ(g.Y(area, 100), 200);  // the lowest at the bottom
    EXPECT_DOUBLE_EQ(g.Y(area, 10000), 0);  // the highest at the top
    EXPECT_DOUBLE_EQ(g.Y(area, 1000), 100); // a decade halfway: the axis is logarithmic
    const auto lines = g.Lines(area);
    ASSERT_EQ(lines.size(), 2u) << "the rest is a gap and the step of no time is not drawn";
    EXPECT_EQ(lines[0], std::make_pair(QPointF(0, 200), QPointF(100, 200)));
    EXPECT_EQ(lines[1], std::make_pair(QPointF(200, 100), QPointF(400, 0))) << "the sweep is a ramp";

    const struct {
        double x;
        int step;
    } under[] = {{5, 1}, {99, 1}, {150, 2}, {250, 3}, {400, 3}};
    for (const auto& u : under) {
        const auto s = g.StepAt(area, u.x);
        ASSERT_TRUE(s) << u.x;
        EXPECT_EQ(s->step, u.step) << u.x;
    }
    EXPECT_FALSE(g.StepAt(area, -1));
    EXPECT_FALSE(g.StepAt(area, 401));

    channel(0).stepIndex = 3;
    channel(0).elapsed = 5;
    EXPECT_EQ(ProgramGraph::PresentSeconds(channel(0), g), 25);
    channel(0).elapsed = 99; // never past its step
    EXPECT_EQ(ProgramGraph::PresentSeconds(channel(0), g), 40);
}

TEST_F(Graph, AProgramOfOneFrequencyOrOnlyRestsStillDraws) {
    LoadStepTable(engine, 0, {"727;60", "727;60"});
    const ProgramGraph one(channel(0));
    const QRectF area(0, 0, 100, 50);
    EXPECT_DOUBLE_EQ(one.Y(area, 727), 25);
    LoadStepTable(engine, 0, {"0;60"});
    const ProgramGraph rests(channel(0));
    EXPECT_EQ(rests.highestHertz(), 0);
    EXPECT_TRUE(rests.Lines(area).empty());
    EXPECT_EQ(ProgramGraph().Lines(area).size(), 0u);
}

// The value axis reaches only as far as the frequencies the program sends: a sweep that lasts no time
// (a dwell that rounds to 0 s) sends its start for one tick and never heads for its end.
TEST_F(Graph, TheValueAxisSpansWhatTheProgramSends) {
    const struct {
        QStringList lines;
        double low, high;
    } cases[] = {
        {{"1000;60", "2000-100000;0"}, 1000, 2000},
        {{"2000-100000;0.4", "1000;60"}, 1000, 2000},
        {{"1000-100000;0.5"}, 1000, 1000},
        {{"1000-100000;1"}, 1000, 100000},
        {{"300-20;60", "0;10", "50000;0"}, 20, 50000},
    };
    for (const auto& k : cases) {
        LoadStepTable(engine, 0, k.lines);
        const ProgramGraph g(channel(0));
        EXPECT_EQ(g.lowestHertz(), k.low) << k.lines.join(' ').toStdString();
        EXPECT_EQ(g.highestHertz(), k.high) << k.lines.join(' ').toStdString();
    }
}

// The value axis names the program's lowest and highest frequency and the decades between them that
// leave room for a label: 200 pixels high, a label 15 pixels.
TEST_F(Graph, TheValueAxisNamesTheProgramsEndsAndTheDecadesBetween) {
    const struct {
        QStringList lines;
        std::vector<double> marks;
    } cases[] = {
        {{"1000;60", "5000;60"}, {1000, 5000}},
        {{"1500;60", "2500;60"}, {1500, 2500}},
        {{"100;60", "10000;60"}, {100, 1000, 10000}},
        {{"0.5;60", "20;60"}, {0.5, 1, 10, 20}},
        {{"727;60", "0;60"}, {727}},
        // 100 would stand 6 pixels above 80, and 100000 5 pixels below 120000.
        {{"80;60", "120000;60"}, {80, 1000, 10000, 120000}},
        {{"0;60"}, {}},
    };
    const QRectF area(0, 0, 400, 200);
    for (const auto& k : cases) {
        LoadStepTable(engine, 0, k.lines);
        EXPECT_EQ(ProgramGraph(channel(0)).ValueMarks(area, 15), k.marks) << k.lines.join(' ').toStdString();
    }
}

// 50,000 one-second steps in 500 pixels: one vertical line per pixel column spanning what it holds.
TEST_F(Graph, ALongProgramDrawsOneLinePerPixelColumn) {
    QStringList lines;
    for (int s = 0; s < 50000; ++s)
        lines << (s % 2 ? QStringLiteral("100;1") : QStringLiteral("1000;1"));
    LoadStepTable(engine, 0, lines);
    const ProgramGraph g(channel(0));
    const QRectF area(0, 0, 500, 100);
    const auto drawn = g.Lines(area);
    EXPECT_EQ(drawn.size(), 500u);
    for (const auto& [a, b] : drawn) {
        EXPECT_EQ(a.x(), b.x());
        EXPECT_DOUBLE_EQ(a.y(), 0);
        EXPECT_DOUBLE_EQ(b.y(), 100);
    }
}

} // namespace
} // namespace halvex::test
