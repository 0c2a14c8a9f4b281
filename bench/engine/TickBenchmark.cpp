// SPDX-License-Identifier: GPL-3.0-or-later
// One tick of 127 running channels in the worst case: gate on, a feathering pattern, the duplicate scan
// on for every channel, every channel with the same client name and frequency.
#include "NullPort.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "generator/GeneratorBank.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace halvex::bench {
namespace {

void BM_TickWorstCase(benchmark::State& state) {
    auto table = std::make_unique<ApplyTable>();
    BuildApplyTable(*table);
    GeneratorBank bank;
    ChannelEngine engine(bank, *table);
    QStringList program;
    for (int i = 0; i < 1000; ++i)
        program.append(QStringLiteral("728;10"));
    for (int ch = 0; ch < ChannelCount; ++ch) {
        bank.setPort(ch, std::make_unique<NullPort>(), DdsGeneratorModel());
        ChannelState& c = engine.channels[std::size_t(ch)];
        c.GeneratorPresent = true;
        c.steps.load(program);
        c.stepCount = int(program.size());
        c.repeatProgram = QStringLiteral("0");
        c.gate4Hz = true;
        c.skipDuplicates = true;
        c.clientNames = QStringLiteral("Same Client");
        c.applyPattern = 1; // +-.02% Feathering
        c.status = Running;
    }
    engine.Tick();
    for (auto _ : state)
        engine.Tick();
    state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickWorstCase)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace halvex::bench

BENCHMARK_MAIN();
