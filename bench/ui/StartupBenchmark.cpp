// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first paint with 127 generators of the simulated bank (halvex-gensim, a process of
// its own), beside a bare Qt window started the same way in the same run. Each iteration starts both
// programs (halvex-startup-probe) and times each from its start to the line it writes at its first
// paint; the figures are the medians, and their ratio.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Milliseconds from the program's start to its first paint; negative when it never painted.
double TimeToFirstPaint(const QString& folder, const QString& mode) {
    QProcess probe;
    probe.setWorkingDirectory(folder);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    probe.start(QStringLiteral(HALVEX_STARTUP_PROBE), {mode});
    double ms = -1;
    while (probe.waitForReadyRead(20000))
        if (probe.readAll().contains("painted")) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    probe.waitForFinished(20000);
    return ms;
}

void BM_StartupToFirstPaintWith127Generators(benchmark::State& state) {
    QTemporaryDir dir;
    const QDir languages(QStringLiteral(HALVEX_SHARE_DIR "/Languages"));
    QDir().mkpath(dir.filePath("Languages"));
    for (const QString& name : languages.entryList(QDir::Files))
        QFile::copy(languages.filePath(name), dir.filePath("Languages/" + name));
    QFile::copy(QStringLiteral(HALVEX_SHARE_DIR "/Frequencies.csv"), dir.filePath("Frequencies.csv"));
    {
        QFile config(dir.filePath("HalvexConfig.txt"));
        if (!config.open(QIODevice::WriteOnly) || config.write("\"Text5=127\"\r\n") < 0) {
            state.SkipWithError("cannot write the configuration");
            return;
        }
    }
    QProcess bank;
    bank.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bank.start(QStringLiteral(HALVEX_GENSIM),
               {"--dir", dir.path(), "--ports", "1-127", "--log", dir.filePath("gensim.log")});
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(dir.filePath("SerialPorts.txt")) && waited.elapsed() < 10000)
        QThread::msleep(20);
    // The port map as a folder holds it between runs: written a while ago.
    QThread::msleep(2500);

    std::vector<double> bare, halvex;
    for (auto _ : state) {
        const double b = TimeToFirstPaint(dir.path(), QStringLiteral("bare"));
        const double h = TimeToFirstPaint(dir.path(), QStringLiteral("halvex"));
        if (b < 0 || h < 0) {
            state.SkipWithError("a probe did not paint");
            break;
        }
        bare.push_back(b);
        halvex.push_back(h);
        state.SetIterationTime((b + h) / 1000.0);
    }
    bank.terminate();
    bank.waitForFinished(10000);
    state.counters["bare_ms"] = Median(bare);
    state.counters["halvex_ms"] = Median(halvex);
    state.counters["ratio"] = Median(bare) > 0 ? Median(halvex) / Median(bare) : 0.0;
}
BENCHMARK(BM_StartupToFirstPaintWith127Generators)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The probes draw offscreen unless the caller chose a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
