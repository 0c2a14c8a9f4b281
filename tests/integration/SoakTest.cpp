// SPDX-License-Identifier: GPL-3.0-or-later
// The whole bank at full speed: 127 simulated generators, every channel gated with an Apply pattern, the
// real scheduler timer at 66 ticks a second, for HALVEX_SOAK_SECONDS (default 60). Every command the
// engine wrote must reach its generator in order, none lost or doubled; the tick count must keep to the
// wall clock although the window thread is busy for 40 ms every 100 ms; memory must not grow.
#include "BankFixture.h"

#include "engine/ChannelControl.h"
#include "engine/RefreshRate.h"
#include "engine/SchedulerTimer.h"
#include "ui/BankOverviewWindow.h"
#include "ui/ProgramGraphView.h"

#include <QFile>
#include <QTableView>
#include <QTimer>

#include <deque>
#include <map>

namespace halvex::test {
namespace {

// The commands written to each port and not yet seen by its generator, and what went wrong. Lines are
// checked off as they arrive, so the test itself holds no growing record.
struct Ledger {
    std::map<int, std::deque<QByteArray>> inFlight;
    std::map<int, long long> delivered;
    long long mismatched = 0;
    long long unexpected = 0;

    void Sent(int port, QByteArray text) { inFlight[port].push_back(std::move(text)); }
    void Received(int port, const QByteArray& text) {
        auto& queue = inFlight[port];
        if (queue.empty()) {
            ++unexpected;
            return;
        }
        if (queue.front() != text)
            ++mismatched;
        queue.pop_front();
        ++delivered[port];
    }
    // The commands a pulled adapter took with it.
    void Lost(int port) { inFlight[port].clear(); }
    bool Drained() const {
        for (const auto& [port, queue] : inFlight)
            if (!queue.empty())
                return false;
        return true;
    }
};

// Records what the engine wrote successfully to a port, then passes it on.
class RecordingPort : public SerialPort {
public:
    RecordingPort(std::unique_ptr<SerialPort> inner, Ledger& sent) : inner_(std::move(inner)), sent_(sent) {}
    void setPortNumber(int n) override { inner_->setPortNumber(n); }
    int portNumber() const override { return inner_->portNumber(); }
    QString description() override { return inner_->description(); }
    QString deviceIdentity() override { return inner_->deviceIdentity(); }
    QString heldDevice() const override { return inner_->heldDevice(); }
    bool hungUp() override { return inner_->hungUp(); }
    void setLineSettings(const LineSettings& s) override { inner_->setLineSettings(s); }
    bool open() override { return inner_->open(); }
    bool isOpen() const override { return inner_->isOpen(); }
    void resetBeforeWrite() override { inner_->resetBeforeWrite(); }
    bool write(const QByteArray& bytes) override {
        const bool ok = inner_->write(bytes);
        if (ok)
            sent_.Sent(inner_->portNumber(), bytes.chopped(1));
        return ok;
    }
    QString errorText() const override { return inner_->errorText(); }
    int failureCount() const override { return inner_->failureCount(); }

private:
    std::unique_ptr<SerialPort> inner_;
    Ledger& sent_;
};

long ResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

class Soak : public BankFixture {
protected:
    // The run; with `pulledPort`, that port's adapter is pulled out 5 s into every 10 s and plugged back
    // in at the next 10 s, while the program's watch looks at every port as it does in the program. With
    // `overview`, the bank overview is open all the while, refreshing, with a channel's graph in it.
    void Run(int seconds, int pulledPort = 0, bool overview = false);
};

int SoakSeconds() {
    return qEnvironmentVariableIsSet("HALVEX_SOAK_SECONDS")
               ? qEnvironmentVariableIntValue("HALVEX_SOAK_SECONDS")
               : 60;
}

TEST_F(Soak, TheWholeBankAtFullSpeedLosesNothing) {
    Run(SoakSeconds());
}

// Every other channel's commands all arrive, in order, and the timing holds while one adapter comes and
// goes; the pulled channel is taken up again after each return.
TEST_F(Soak, APortPulledAndReturnedEveryTenSecondsTouchesNoOtherChannel) {
    Run(std::min(SoakSeconds(), 40), 64);
}

// The overview and its graph read the channels a few times a second from the window thread; the tick
// and the commands must not notice.
TEST_F(Soak, TheOverviewAndAGraphOpenCostTheBankNothing) {
    Run(std::min(SoakSeconds(), 30), 0, true);
}

void Soak::Run(int seconds, int pulledPort, bool overview) {
    QList<int> ports;
    for (int p = 1; p <= 127; ++p)
        ports.append(p);
    QString error;
    ASSERT_TRUE(sim.open(ports, &error)) << error.toStdString();
    ASSERT_TRUE(sim.writePortMap(dir.path(), &error)) << error.toStdString();
    BuildApplyTable(*apply);
    Ledger ledger;
    QObject::connect(&sim, &GeneratorBankSim::lineReceived,
                     [&](const ReceivedLine& line) { ledger.Received(line.port, line.text); });
    const PortMap map = PortMap::Load(dir.path());
    GeneratorDiscovery found(
        engine, [&] { return std::make_unique<RecordingPort>(std::make_unique<QtSerialPort>(map), ledger); },
        texts, dialogs, view);
    found.ScanForGenerators("127");
    ASSERT_EQ(found.GeneratorsFound(), 127);

    for (int ch = 0; ch < ChannelCount; ++ch) {
        ChannelState& c = engine.channels[std::size_t(ch)];
        QStringList program;
        for (int s = 0; s < 20; ++s)
            program.append(QString::number(100 + ch * 10 + s) + ";1");
        LoadStepTable(engine, ch, program);
        c.gate4Hz = true;
        c.applyPattern = std::int16_t(1 + ch % 27); // every pattern but "Frequencies Directly"
        c.waveform = ch % 3;
        c.dutyCycle = 50;
        StartChannel(engine, ch, "0");
    }

    int returns = 0, replugs = 0;
    QTimer plug;
    QTimer watch;
    if (pulledPort) {
        QObject::connect(&sim, &GeneratorBankSim::plugChanged, [&](int port, bool plugged) {
            if (port == pulledPort && !plugged)
                ledger.Lost(port);
            replugs += port == pulledPort && plugged;
        });
        view.onBack = [&](int channel) { returns += channel == pulledPort - 1; };
        QObject::connect(&plug, &QTimer::timeout, [&] {
            if (sim.generator(pulledPort).unplugged)
                sim.replug(pulledPort);
            else
                sim.unplug(pulledPort);
        });
        QTimer::singleShot(5000, [&] {
            plug.start(5000);
            sim.unplug(pulledPort);
        });
        // No pull or return in the last two seconds: every return has the time to be taken up.
        QTimer::singleShot((seconds - 2) * 1000, [&] { plug.stop(); });
        QObject::connect(&watch, &QTimer::timeout, [&] { found.WatchGenerators(); });
        watch.start(GeneratorDiscovery::WatchIntervalMs);
    }

    std::unique_ptr<BankOverviewWindow> shown;
    if (overview) {
        shown = std::make_unique<BankOverviewWindow>(engine, texts);
        shown->show();
        shown->table()->setCurrentIndex(shown->table()->model()->index(63, 0));
    }

    SchedulerTimer timer(engine);
    timer.setIntervalMs(SetRefreshRate(u"66").intervalMs);
    QElapsedTimer wall;
    long rssEarly = 0;
    // The bank keeps the last lines of every port; it is full after about 15 s, so memory is compared
    // from then on.
    QTimer::singleShot(std::max(20, seconds / 3) * 1000, [&] { rssEarly = ResidentKiB(); });
    QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    // A busy window: every 100 ms the window thread is held for 40 ms, as by a search rebuild of a large
    // catalogue. The channels must not fall behind the wall clock for it.
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [] {
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < 40) {
        }
    });
    busy.start(100);
    // The last second is calm, so the count at the end is not caught in the middle of a busy spell.
    QTimer::singleShot((seconds - 1) * 1000, [&] { busy.stop(); });
    wall.start();
    timer.setEnabled(true);
    QCoreApplication::exec();
    timer.setEnabled(false);
    plug.stop();
    watch.stop();
    const double wallMs = double(wall.elapsed());
    const long rssLate = ResidentKiB();
    // Let the last bytes through.
    QElapsedTimer drain;
    drain.start();
    while (drain.elapsed() < 2000 && !ledger.Drained())
        Pump();

    const double expectedTicks = wallMs / timer.intervalMs();
    const double drift = (double(timer.ticksRun()) - expectedTicks) / expectedTicks;
    std::printf("soak: %d s, %lld ticks for %.1f expected (%+.3f %%), %lld made up, RSS %ld -> %ld KiB\n",
                seconds, timer.ticksRun(), expectedTicks, drift * 100, timer.ticksMadeUp(), rssEarly,
                rssLate);
    EXPECT_LT(std::abs(drift), 0.002);
    EXPECT_GT(timer.ticksMadeUp(), 0) << "the busy window should have cost the timer some firings";

    long long commands = 0;
    for (int port = 1; port <= 127; ++port) {
        if (port != pulledPort) {
            EXPECT_GT(ledger.delivered[port], seconds * 30) << port; // made-up ticks send nothing
        }
        EXPECT_TRUE(ledger.inFlight[port].empty()) << "port " << port << ": commands lost";
        EXPECT_EQ(sim.generator(port).rejected, 0) << port;
        commands += ledger.delivered[port];
    }
    EXPECT_EQ(ledger.mismatched, 0) << "commands out of order or changed";
    EXPECT_EQ(ledger.unexpected, 0) << "commands doubled";
    std::printf("soak: %lld commands, %.0f a second\n", commands, commands / (wallMs / 1000));
    if (pulledPort) {
        // Pulled at 5 s, back at 10 s, pulled at 15 s, ...: every return was taken up.
        EXPECT_GE(replugs, (seconds - 3) / 10);
        EXPECT_EQ(returns, replugs) << "returns of port " << pulledPort;
        EXPECT_GT(ledger.delivered[pulledPort], 0);
    }
    if (overview) {
        EXPECT_EQ(shown->model()->rowCount(), 127);
        EXPECT_EQ(shown->graph()->channel(), 63) << "the graph of the chosen row was drawn all along";
    }
    if (seconds >= 40 && rssEarly > 0 && !pulledPort) {
        EXPECT_LT(rssLate - rssEarly, 4 * 1024) << "memory grew during the run";
    }
}

} // namespace
} // namespace halvex::test
