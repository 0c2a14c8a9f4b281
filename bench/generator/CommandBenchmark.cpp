// SPDX-License-Identifier: GPL-3.0-or-later
// Formatting and writing "bf" commands through GeneratorBank::SendGeneratorCommand to a recording port.
// The tick needs at most 127 channels x 66 ticks = 8,382 commands a second.
#include "generator/FakeSerialPort.h"
#include "generator/GeneratorBank.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace halvex::bench {
namespace {

void BM_SendFrequencyCommand(benchmark::State& state) {
    GeneratorBank bank;
    auto owned = std::make_unique<FakeSerialPort>();
    FakeSerialPort& port = *owned;
    bank.setPort(0, std::move(owned), DdsGeneratorModel());
    double hz = 7.83;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bank.SendGeneratorCommand(0, GeneratorSetting::Frequency, hz, 1.0));
        // Keeps memory flat: the port would otherwise hold every line ever sent.
        port.writes.clear();
        hz += 0.37;
        if (hz > 20000.0)
            hz = 7.83;
    }
    state.counters["commands/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SendFrequencyCommand)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FormatFrequencyCommand(benchmark::State& state) {
    double hz = 7.83;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DdsGeneratorModel().command(GeneratorSetting::Frequency, hz, 2.0));
        hz += 0.37;
        if (hz > 20000.0)
            hz = 7.83;
    }
    state.counters["commands/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FormatFrequencyCommand)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
} // namespace halvex::bench

BENCHMARK_MAIN();
