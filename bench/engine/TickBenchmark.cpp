// SPDX-License-Identifier: GPL-3.0-or-later
// One tick of 127 running channels in the worst case: gate on, a feathering pattern, the duplicate scan
// on for every channel, every channel with the same client name (and, in the second case, frequencies
// that never meet, so every scan walks all the channels). Beside it, in the same run, the lean loop
// (LeanTick.h): the same work on plain arrays, without the engine's types and without the heap. And the
// heap blocks a tick takes from its start to the port write, counted by the operator new below.
#include "LeanTick.h"
#include "NullPort.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "generator/GeneratorBank.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Heap blocks taken while `gCounting` is set, and their count when a port last took a command.
bool gCounting = false;
long long gAllocations = 0;
long long gAllocationsAtWrite = 0;

} // namespace

// Qt's containers (QString, QByteArray, QList) take their blocks with malloc, the rest of C++ with
// operator new: both are counted. glibc's own entry points do the work.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    if (gCounting)
        ++gAllocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    if (gCounting)
        ++gAllocations;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    if (gCounting)
        ++gAllocations;
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
}

namespace {

void* Allocate(std::size_t size) {
    if (void* p = malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    free(p);
}
void operator delete[](void* p) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    free(p);
}

namespace halvex::bench {
namespace {

// A port that keeps nothing and notes how many heap blocks had been taken when it got its command.
class CountingPort : public NullPort {
public:
    bool write(const QByteArray& bytes) override {
        gAllocationsAtWrite = gAllocations;
        return NullPort::write(bytes);
    }
};

// Every command reaches the port, and nothing is shown: a port that keeps nothing.
class BankOfNullPorts {
public:
    explicit BankOfNullPorts(bool sameFrequency) : engine(bank, *table) {
        BuildApplyTable(*table);
        for (int ch = 0; ch < ChannelCount; ++ch) {
            // The step lasts 0 s, so every tick is a step change; each channel has a frequency of its
            // own unless they all share one.
            const double hz = sameFrequency ? 728.0 : 728.0 + ch;
            QStringList program;
            for (int i = 0; i < 1000; ++i)
                program.append(QStringLiteral("%1;%2").arg(hz).arg(stepSeconds));
            bank.setPort(ch, std::make_unique<CountingPort>(), DdsGeneratorModel());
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
            lean.Load(ch, c.steps, c.stepCount, c.applyPattern);
        }
        lean.LoadApplyTable(*table);
    }

    int stepSeconds = 10;
    std::unique_ptr<ApplyTable> table = std::make_unique<ApplyTable>();
    GeneratorBank bank;
    ChannelEngine engine;
    LeanTick lean;
};

// The engine and the lean loop, tick by tick in turn, so both meet the same machine load.
void RunSideBySide(benchmark::State& state, bool sameFrequency) {
    BankOfNullPorts b(sameFrequency);
    b.engine.Tick();
    b.lean.Tick();
    using Clock = std::chrono::steady_clock;
    Clock::duration halvex{}, lean{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        b.engine.Tick();
        const auto t1 = Clock::now();
        b.lean.Tick();
        const auto t2 = Clock::now();
        halvex += t1 - t0;
        lean += t2 - t1;
    }
    const double n = double(state.iterations());
    const double halvexUs = std::chrono::duration<double, std::micro>(halvex).count() / n;
    const double leanUs = std::chrono::duration<double, std::micro>(lean).count() / n;
    state.counters["halvex_us"] = halvexUs;
    state.counters["lean_us"] = leanUs;
    state.counters["ratio"] = halvexUs / leanUs;
    benchmark::DoNotOptimize(b.lean.bytesWritten);
}

void BM_TickWorstCase(benchmark::State& state) {
    RunSideBySide(state, true);
}
BENCHMARK(BM_TickWorstCase)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TickWorstCaseFullScans(benchmark::State& state) {
    RunSideBySide(state, false);
}
BENCHMARK(BM_TickWorstCaseFullScans)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Every channel changes step on every tick (0 s steps) and sends a command: the heap blocks taken from
// the tick's start to its last port write, which must be none, and those of the whole tick (the step
// captions handed to the window after the writes).
void BM_TickStepChangeAllocations(benchmark::State& state) {
    BankOfNullPorts b(false);
    for (int ch = 0; ch < ChannelCount; ++ch) {
        ChannelState& c = b.engine.channels[std::size_t(ch)];
        QStringList program;
        for (int i = 0; i < 1000; ++i)
            program.append(QStringLiteral("%1;0").arg(728 + ch));
        c.steps.load(program);
    }
    b.engine.Tick();
    long long toLastWrite = 0;
    long long whole = 0;
    long long stepChanges = 0;
    for (auto _ : state) {
        const int before = b.engine.channels[0].stepIndex;
        gAllocations = 0;
        gAllocationsAtWrite = 0;
        gCounting = true;
        b.engine.Tick();
        gCounting = false;
        toLastWrite += gAllocationsAtWrite;
        whole += gAllocations;
        stepChanges += b.engine.channels[0].stepIndex != before;
    }
    const double n = double(state.iterations());
    state.counters["allocations_to_port_write"] = double(toLastWrite) / n;
    state.counters["allocations_whole_tick"] = double(whole) / n;
    state.counters["step_changes"] = double(stepChanges) / n;
    if (toLastWrite != 0)
        state.SkipWithError("the tick took heap blocks before its port writes");
}
BENCHMARK(BM_TickStepChangeAllocations)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace halvex::bench

BENCHMARK_MAIN();
