// SPDX-License-Identifier: GPL-3.0-or-later
// The real scheduler timer at 66 ticks a second for 20 seconds: ticks counted against the wall clock,
// and the same for each half of the run, so a drift that grows with the run shows.
#include "NullPort.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "engine/RefreshRate.h"
#include "engine/SchedulerTimer.h"
#include "generator/GeneratorBank.h"
#include "support/Numbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace halvex::bench {
namespace {

void BM_SchedulerTimerAccuracy(benchmark::State& state) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    auto table = std::make_unique<ApplyTable>();
    BuildApplyTable(*table);
    GeneratorBank bank;
    ChannelEngine engine(bank, *table);
    // With the gate on, the channel is sent one command on every tick: the port counts the ticks.
    auto owned = std::make_unique<NullPort>();
    NullPort& port = *owned;
    bank.setPort(0, std::move(owned), DdsGeneratorModel());
    engine.channels[0].GeneratorPresent = true;
    engine.channels[0].gate4Hz = true;
    engine.channels[0].steps.load({QStringLiteral("100;100000")});
    engine.channels[0].stepCount = 1;
    engine.channels[0].status = Running;

    const int intervalMs = RoundToInt32(1000.0 / 66); // 15 ms, as the refresh rate 66 sets it
    SchedulerTimer timer(engine);
    timer.setIntervalMs(intervalMs);

    for (auto _ : state) {
        QElapsedTimer clock;
        long long writesAtHalf = 0;
        qint64 halfMs = 0;
        clock.start();
        timer.setEnabled(true);
        QTimer half;
        half.setSingleShot(true);
        QObject::connect(&half, &QTimer::timeout, [&] {
            halfMs = clock.elapsed();
            writesAtHalf = port.writes;
        });
        half.start(10000);
        QTimer::singleShot(20000, &app, &QCoreApplication::quit);
        app.exec();
        timer.setEnabled(false);
        const double wallMs = double(clock.elapsed());
        const double ticks = double(port.writes);
        const double ticksFirst = double(writesAtHalf);
        const double expected = wallMs / intervalMs;
        const double expectedFirst = double(halfMs) / intervalMs;
        state.counters["ticks"] = ticks;
        state.counters["expected"] = expected;
        state.counters["error_%"] = (ticks - expected) / expected * 100.0;
        state.counters["error_first_half_%"] = (ticksFirst - expectedFirst) / expectedFirst * 100.0;
        state.counters["error_second_half_%"] =
            ((ticks - ticksFirst) - (expected - expectedFirst)) / (expected - expectedFirst) * 100.0;
    }
}
BENCHMARK(BM_SchedulerTimerAccuracy)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace halvex::bench

BENCHMARK_MAIN();
