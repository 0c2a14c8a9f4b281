// SPDX-License-Identifier: GPL-3.0-or-later
// The bank overview's refresh of all 127 rows, and the program graph of a 50,000-step program, offscreen.
#include "database/ApplyTable.h"
#include "engine/ChannelControl.h"
#include "engine/ChannelEngine.h"
#include "generator/FakeSerialPort.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "ui/BankOverviewWindow.h"
#include "ui/ProgramGraphView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace halvex {
namespace {

// A running 127-channel bank that the benchmarks below build before their timed loops, so loading
// and starting the channels stay out of the figures. The engine is constructed from the generator
// bank and the apply table, so both must be declared before it.
struct Bank {
    GeneratorBank bank;
    ApplyTable apply;
    ChannelEngine engine{bank, apply};
    explicit Bank(int stepsEach) {
        BuildApplyTable(apply);
        QStringList program;
        // Every fifth step is a range held for 2, the rest single values held for 1: s = 3 gives
        // "121;1" and s = 4 gives "128-900;2". From s = 119 the range runs downwards, "933-900;2".
        for (int s = 0; s < stepsEach; ++s)
            program << QString::number(100 + 7 * s) +
                           (s % 5 == 4 ? QStringLiteral("-900;2") : QStringLiteral(";1"));
        for (int ch = 0; ch < ChannelCount; ++ch) {
            bank.setPort(ch, std::make_unique<FakeSerialPort>(), DdsGeneratorModel());
            ChannelState& c = engine.channels[std::size_t(ch)];
            c.GeneratorPresent = true;
            // Names repeat every 40 channels, so channels 0, 40, 80 and 120 all become "Client 0".
            c.clientNames = QStringLiteral("Client %1").arg(ch % 40);
            LoadStepTable(engine, ch, program);
            StartChannel(engine, ch, QStringLiteral("1"));
        }
    }
};

void BM_OverviewRefreshAll127Rows(benchmark::State& state) {
    Bank b(int(state.range(0)));
    LanguageTable texts;
    BankOverviewWindow window(b.engine, texts);
    window.show();
    for (auto _ : state) {
        // The tick and the repaint are inside the timed loop, so the result is more than the cost
        // of Refresh alone.
        b.engine.Tick(false); // the channels move on between refreshes
        window.Refresh();
        QCoreApplication::processEvents(); // the table repaints the rows that changed
    }
    state.counters["rows"] = double(window.model()->rowCount());
}
BENCHMARK(BM_OverviewRefreshAll127Rows)->Arg(20)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_GraphOf50000Steps(benchmark::State& state) {
    Bank b(50000);
    LanguageTable texts;
    ProgramGraphView graph(b.engine, texts);
    graph.resize(800, 240);
    graph.setChannel(0);
    // Called ahead of the loop so that the layout is not charged to the first render.
    graph.graph(); // laid out once per loaded program
    QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        graph.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_GraphOf50000Steps)->Unit(benchmark::kMillisecond);

// Times what the render benchmark leaves out: a new ProgramGraph is built from channel 0 on every
// iteration.
void BM_GraphLayoutOf50000Steps(benchmark::State& state) {
    Bank b(50000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgramGraph(b.engine.channels[0]).steps().size());
}
BENCHMARK(BM_GraphLayoutOf50000Steps)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvex
