// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of the step tables: 127 channels with 50,000 loaded steps each, and 127 that were never
// loaded. Only loaded rows are stored, so a full bank costs about 24 bytes a row and an empty one nothing.
#include "engine/StepTable.h"
#include "support/Channels.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace halvex::bench {
namespace {

void BM_LoadedStepTables(benchmark::State& state) {
    QStringList program;
    program.reserve(StepCapacity);
    for (int i = 0; i < StepCapacity; ++i)
        program.append(i % 3 == 0 ? QStringLiteral("100-200;60") : QStringLiteral("728;180"));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto tables = std::make_unique<std::vector<StepTable>>(ChannelCount);
        for (StepTable& t : *tables)
            t.load(program);
        bytes = 0;
        for (const StepTable& t : *tables)
            bytes += t.bytes();
        benchmark::DoNotOptimize(bytes);
    }
    const double rows = double(ChannelCount) * StepCapacity;
    state.counters["bytes"] = double(bytes);
    state.counters["MiB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["bytes/row"] = double(bytes) / rows;
}
BENCHMARK(BM_LoadedStepTables)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmptyStepTables(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<StepTable> tables(ChannelCount);
        bytes = 0;
        for (const StepTable& t : tables)
            bytes += t.bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
    state.counters["object_bytes"] = double(ChannelCount * sizeof(StepTable));
}
BENCHMARK(BM_EmptyStepTables);

} // namespace
} // namespace halvex::bench

BENCHMARK_MAIN();
