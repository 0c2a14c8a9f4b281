// SPDX-License-Identifier: GPL-3.0-or-later
// The CPU a real run costs: Halvex's engine, its scheduler timer and its serial ports driving 127
// pseudo-terminals of the simulated bank (halvex-gensim, a process of its own) at 66 ticks a second,
// every channel changing step on every tick, beside the lean reference of the same run: the same lines
// written with plain ::write to the same pseudo-terminals at the same rate. The figures are this
// process's CPU time (getrusage) per second of run, and their ratio; the two take turns, twice each, so
// both meet the same machine load.
#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "engine/SchedulerTimer.h"
#include "generator/GeneratorBank.h"
#include "generator/GeneratorModel.h"
#include "generator/PortMap.h"
#include "generator/QtSerialPort.h"
#include "support/Numbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <vector>

namespace halvex::bench {
namespace {

constexpr int TicksPerSecond = 66;
constexpr int RunMs = 4000;
constexpr int Rounds = 2;
// Two frequencies a channel takes turns with, one step a tick.
constexpr double Low = 1000.0;
constexpr double High = 2000.0;

struct Cpu {
    double user = 0;
    double system = 0;
    Cpu operator-(const Cpu& o) const { return {user - o.user, system - o.system}; }
    Cpu& operator+=(const Cpu& o) {
        user += o.user;
        system += o.system;
        return *this;
    }
};

Cpu CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6,
            double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) / 1e6};
}

// Halvex's port, counting the lines it is handed, so both sides are seen to write as many.
class CountedPort : public QtSerialPort {
public:
    CountedPort(PortMap map, long long& lines) : QtSerialPort(std::move(map)), lines_(lines) {}
    bool write(const QByteArray& bytes) override {
        ++lines_;
        return QtSerialPort::write(bytes);
    }

private:
    long long& lines_;
};

struct Run {
    Cpu cpu;
    double wallSeconds = 0;
    long long ticks = 0;
    long long lines = 0;
};

// Halvex: the bank's ports opened as discovery opens them, the channels running, the timer ticking.
Run RunHalvex(QCoreApplication& app, const PortMap& map, int intervalMs) {
    auto table = std::make_unique<ApplyTable>();
    BuildApplyTable(*table);
    GeneratorBank bank;
    ChannelEngine engine(bank, *table);
    long long lines = 0;
    QStringList program;
    for (int i = 0; i < 1000; ++i)
        program.append(QStringLiteral("%1;0.001").arg(i % 2 ? High : Low));
    for (int ch = 0; ch < ChannelCount; ++ch) {
        auto port = std::make_unique<CountedPort>(map, lines);
        port->setPortNumber(ch + 1);
        port->setLineSettings(DdsGeneratorModel().lineSettings());
        if (!port->open())
            return {};
        bank.setPort(ch, std::move(port), DdsGeneratorModel());
        ChannelState& c = engine.channels[std::size_t(ch)];
        c.GeneratorPresent = true;
        c.steps.load(program);
        c.stepCount = int(program.size());
        c.repeatProgram = QStringLiteral("0");
        c.status = Running;
    }
    SchedulerTimer timer(engine);
    timer.setIntervalMs(intervalMs);
    lines = 0;
    QElapsedTimer wall;
    const Cpu cpu0 = CpuSeconds();
    wall.start();
    timer.setEnabled(true);
    QTimer::singleShot(RunMs, &app, &QCoreApplication::quit);
    app.exec();
    timer.setEnabled(false);
    Run r;
    r.cpu = CpuSeconds() - cpu0;
    r.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    r.lines = lines;
    return r;
}

// The lean reference: the same lines, precomputed, written with ::write on an absolute 15 ms clock.
Run RunLean(const PortMap& map, int intervalMs) {
    std::array<int, ChannelCount> fds{};
    std::array<std::array<QByteArray, 2>, ChannelCount> lines;
    for (int ch = 0; ch < ChannelCount; ++ch) {
        const QByteArray path = QFile::encodeName(map.entry(ch + 1).path);
        fds[std::size_t(ch)] = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fds[std::size_t(ch)] < 0)
            return {};
        for (int k = 0; k < 2; ++k)
            DdsGeneratorModel().WriteLine(GeneratorSetting::Frequency, k ? High : Low, 1.0,
                                          lines[std::size_t(ch)][std::size_t(k)]);
    }
    Run r;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const Cpu cpu0 = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < RunMs) {
        const int k = int(r.ticks % 2);
        for (int ch = 0; ch < ChannelCount; ++ch) {
            const QByteArray& line = lines[std::size_t(ch)][std::size_t(k)];
            if (::write(fds[std::size_t(ch)], line.constData(), std::size_t(line.size())) > 0)
                ++r.lines;
        }
        ++r.ticks;
        next.tv_nsec += long(intervalMs) * 1000000L;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    r.cpu = CpuSeconds() - cpu0;
    r.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    for (int fd : fds)
        ::close(fd);
    return r;
}

void BM_RealRunCpuBesideBareWrites(benchmark::State& state) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTemporaryDir dir;
    QProcess bank;
    bank.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bank.start(QStringLiteral(HALVEX_GENSIM), {"--dir", dir.path(), "--ports", "1-127"});
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(dir.filePath("SerialPorts.txt")) && waited.elapsed() < 10000)
        QThread::msleep(20);
    QThread::msleep(500);
    const PortMap map = PortMap::Load(dir.path());
    const int intervalMs = RoundToInt32(1000.0 / TicksPerSecond); // 15 ms, as the refresh rate 66 sets it

    Run halvex, lean;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            const Run h = RunHalvex(app, map, intervalMs);
            const Run l = RunLean(map, intervalMs);
            if (h.wallSeconds <= 0 || l.wallSeconds <= 0) {
                state.SkipWithError("a pseudo-terminal of the simulated bank could not be opened");
                break;
            }
            halvex.cpu += h.cpu;
            halvex.wallSeconds += h.wallSeconds;
            lean.cpu += l.cpu;
            lean.wallSeconds += l.wallSeconds;
            lean.ticks += l.ticks;
            halvex.lines += h.lines;
            lean.lines += l.lines;
        }
    }
    bank.terminate();
    bank.waitForFinished(10000);
    // Shares of one core: user and system time apart, then together.
    const auto share = [](const Run& r, double seconds) {
        return r.wallSeconds > 0 ? seconds / r.wallSeconds : 0.0;
    };
    state.counters["halvex_user_%"] = share(halvex, halvex.cpu.user) * 100.0;
    state.counters["halvex_sys_%"] = share(halvex, halvex.cpu.system) * 100.0;
    state.counters["lean_user_%"] = share(lean, lean.cpu.user) * 100.0;
    state.counters["lean_sys_%"] = share(lean, lean.cpu.system) * 100.0;
    const double halvexShare = share(halvex, halvex.cpu.user + halvex.cpu.system);
    const double leanShare = share(lean, lean.cpu.user + lean.cpu.system);
    state.counters["halvex_cpu_%"] = halvexShare * 100.0;
    state.counters["lean_cpu_%"] = leanShare * 100.0;
    state.counters["ratio"] = leanShare > 0 ? halvexShare / leanShare : 0.0;
    state.counters["halvex_lines/s"] = share(halvex, double(halvex.lines));
    state.counters["lean_lines/s"] = share(lean, double(lean.lines));
}
BENCHMARK(BM_RealRunCpuBesideBareWrites)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace halvex::bench

BENCHMARK_MAIN();
