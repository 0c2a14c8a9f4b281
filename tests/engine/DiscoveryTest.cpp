// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreApplication.h"
#include "EngineFixture.h"
#include "RunEventsUntil.h"
#include "ScriptedDialogs.h"

#include "engine/GeneratorDiscovery.h"
#include "i18n/LanguageTable.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>

#include <map>
#include <set>

namespace halvex::test {
namespace {

// Ports whose device names follow a map by port number, as the serial component reports them.
struct PortSpace {
    std::map<int, QString> names;
    std::set<int> busy;      // generators another program holds
    std::set<int> broken;    // generators that fail to open for some other reason
    std::set<int> denied;    // generators this user may not open
    std::vector<int> probed; // port numbers asked for their name
    std::map<int, FakeSerialPort*> opened;
    std::map<int, QString> devices; // the device each port reaches; none: it cannot be told
    std::set<int> pulled;           // adapters pulled out: no device, writes and opens fail
};

class SpacePort : public FakeSerialPort {
public:
    explicit SpacePort(PortSpace& space) : space_(space) {}
    QString description() override {
        space_.probed.push_back(portNumber());
        if (space_.pulled.count(portNumber()))
            return {};
        const auto it = space_.names.find(portNumber());
        return it == space_.names.end() ? QString() : it->second;
    }
    QString deviceIdentity() override {
        const auto it = space_.devices.find(portNumber());
        return it == space_.devices.end() ? QString() : it->second;
    }
    bool open() override {
        failOpen = space_.broken.count(portNumber()) > 0;
        inUse = space_.busy.count(portNumber()) > 0;
        denyAccess = space_.denied.count(portNumber()) > 0;
        const bool ok = FakeSerialPort::open();
        if (ok)
            space_.opened[portNumber()] = this;
        return ok;
    }
    QString errorText() const override {
        if (space_.pulled.count(portNumber()))
            return QStringLiteral("device gone");
        return failOpen ? QStringLiteral("Input/output error") : FakeSerialPort::errorText();
    }
    bool hungUp() override { return space_.pulled.count(portNumber()) > 0; }

private:
    PortSpace& space_;
};

class RecordingView : public DiscoveryView {
public:
    void setSearchProgress(const QString& text) override { progress.append(text); }
    void addDeviceName(const QString& name) override { devices.append(name); }
    void addDeviceProblem(const QString& line, const QString& why) override {
        devices.append(line);
        reasons[line] = why;
    }
    void setGeneratorCount(const QString& text) override { count = text; }
    void setChannelVisible(int channel, bool visible) override { visible_[channel] = visible; }
    void generatorGone(int channel, const QString& why) override { gone.append({channel, why}); }
    void generatorBack(int channel) override { back.append(channel); }
    QList<std::pair<int, QString>> gone;
    QList<int> back;
    QStringList progress, devices;
    std::map<QString, QString> reasons; // a problem line and the system's reason behind it
    QString count;
    std::map<int, bool> visible_;
};

class Discovery : public EngineFixture {
protected:
    Discovery() {
        texts.setText(u"MSG12", "Scanning USB ports");
        texts.setText(u"MSG13", "% completed.");
        texts.setText(u"MSG14", "Generators; Found");
        texts.setText(u"MSGBOX7TEXT", "Frequency generator found. Search for more?");
        texts.setText(u"MSGBOX7TITLE", "RAR Udiroziza Zevav");
        for (int port : {3, 7, 20})
            space.names[port] = "Prolific USB-to-Serial Comm Port (simulated)";
        space.names[5] = "Some Modem";
    }
    GeneratorDiscovery Make() {
        return GeneratorDiscovery(
            engine, [this] { return std::make_unique<SpacePort>(space); }, texts, dialogs, view,
            [this] { ++pumped; });
    }
    PortSpace space;
    LanguageTable texts;
    ScriptedDialogs dialogs;
    RecordingView view;
    int pumped = 0;
};

TEST_F(Discovery, StopsAtTheExpectedCountWithoutAsking) {
    GeneratorDiscovery d = Make();
    d.ScanForGenerators("2");
    EXPECT_EQ(d.GeneratorsFound(), 2);
    EXPECT_EQ(space.probed.back(), 7); // right after the second generator's port
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(channel(2).GeneratorPresent);
    EXPECT_TRUE(channel(6).GeneratorPresent);
    EXPECT_FALSE(channel(19).GeneratorPresent);
    EXPECT_EQ(view.count, "Generators; Found : 2");
    EXPECT_EQ(view.devices, QStringList({"Prolific USB-to-Serial Comm Port (simulated)", "Some Modem",
                                         "Prolific USB-to-Serial Comm Port (simulated)"}));
    EXPECT_TRUE(view.visible_[2]);
    EXPECT_FALSE(view.visible_[3]);
    // Each found generator is opened at 19200 8N1 and sent 0 Hz at once.
    ASSERT_TRUE(space.opened.count(3));
    EXPECT_EQ(space.opened[3]->lineSettings(),
              (LineSettings{19200, 8, LineSettings::Parity::None, LineSettings::StopBits::One}));
    EXPECT_EQ(space.opened[3]->writes, QList<QByteArray>{"bf000000000\n"});
    EXPECT_FALSE(engine.values.WriteInProgress);
    EXPECT_EQ(view.progress.first(), "Scanning USB ports 0 % completed.");
    EXPECT_EQ(view.progress.last(), "Scanning USB ports 4 % completed.");
    // Every probed port lets the window repaint first and has its channel painted afterwards.
    EXPECT_EQ(pumped, 7);
    for (int ch = 0; ch < 7; ++ch)
        EXPECT_EQ(display.looks.value(ch), LookOfStatus(Stopped)) << ch;
    EXPECT_FALSE(display.looks.contains(7));
}

TEST_F(Discovery, AScanDuringACommandWriteSendsNothing) {
    engine.values.WriteInProgress = true;
    GeneratorDiscovery d = Make();
    d.ScanForGenerators("1");
    ASSERT_EQ(d.GeneratorsFound(), 1);
    EXPECT_TRUE(space.opened[3]->writes.isEmpty());
    EXPECT_TRUE(engine.values.WriteInProgress) << "the flag belongs to the write in progress";
}

TEST_F(Discovery, TheAdapterIsKnownByItsNameInExactCase) {
    space.names.clear();
    space.names[2] = "prolific usb-to-serial comm port";
    space.names[4] = "Port 4: Prolific USB-to-Serial Comm Port";
    space.names[6] = "Prolific USB-to-Serial";
    GeneratorDiscovery d = Make();
    d.ScanForGenerators("5");
    EXPECT_FALSE(channel(1).GeneratorPresent);
    EXPECT_TRUE(channel(3).GeneratorPresent);
    EXPECT_TRUE(channel(5).GeneratorPresent);
    EXPECT_EQ(d.GeneratorsFound(), 2);
}

TEST_F(Discovery, ACountThatIsNoNumberSearchesEveryPortWithoutAsking) {
    for (const char* count : {"x", "0"}) {
        ChannelEngine fresh(bank, apply, &display);
        GeneratorDiscovery d(
            fresh, [this] { return std::make_unique<SpacePort>(space); }, texts, dialogs, view);
        space.probed.clear();
        d.ScanForGenerators(count);
        EXPECT_EQ(d.GeneratorsFound(), 3) << count;
        EXPECT_EQ(space.probed.size(), std::size_t(ChannelCount)) << count;
        EXPECT_TRUE(dialogs.asked.isEmpty()) << count;
        EXPECT_EQ(view.count, "Generators; Found : 3") << count;
    }
}

TEST_F(Discovery, AsksOnceAfterTheFirstGeneratorWhenNoCountIsGiven) {
    for (const bool more : {true, false}) {
        ChannelEngine fresh(bank, apply, &display);
        GeneratorDiscovery d(
            fresh, [this] { return std::make_unique<SpacePort>(space); }, texts, dialogs, view);
        dialogs.answers = {more};
        dialogs.asked.clear();
        d.ScanForGenerators("");
        EXPECT_EQ(dialogs.asked,
                  QStringList{"RAR Udiroziza Zevav|Frequency generator found. Search for more?"});
        EXPECT_EQ(d.GeneratorsFound(), more ? 3 : 1);
        EXPECT_TRUE(d.MoreGeneratorsAsked());

        // A rescan never asks again and probes only the ports without a generator.
        space.probed.clear();
        d.ScanForGenerators("");
        EXPECT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(std::count(space.probed.begin(), space.probed.end(), 3), 0);
        EXPECT_EQ(d.GeneratorsFound(), 3);
        EXPECT_EQ(space.probed.size(), more ? 124u : 126u);
    }
}

TEST_F(Discovery, ARescanWithTheCountReachedStopsAfterOnePort) {
    GeneratorDiscovery d = Make();
    d.ScanForGenerators("3");
    ASSERT_EQ(d.GeneratorsFound(), 3);
    space.probed.clear();
    view.devices.clear();
    view.progress.clear();
    d.ScanForGenerators("3");
    EXPECT_EQ(space.probed, std::vector<int>{1});
    EXPECT_EQ(view.progress.size(), 1);
    // Ports that already hold a generator still move the progress on.
    view.progress.clear();
    // Names that are not generators land in the device list again on every pass.
    d.ScanForGenerators("");
    EXPECT_EQ(view.devices.count("Some Modem"), 1);
    EXPECT_EQ(view.progress.size(), ChannelCount);
    EXPECT_EQ(view.progress[63], "Scanning USB ports 50 % completed.");
    EXPECT_EQ(view.progress.last(), "Scanning USB ports 100 % completed.");
}

TEST_F(Discovery, AGeneratorThatCannotBeOpenedIsNotCounted) {
    space.broken.insert(3);
    GeneratorDiscovery d = Make();
    d.ScanForGenerators("2");
    EXPECT_FALSE(channel(2).GeneratorPresent);
    EXPECT_EQ(d.GeneratorsFound(), 2);
    EXPECT_TRUE(channel(19).GeneratorPresent);
    // The device is listed as every device is, and a short line in the operator's language names its
    // channel; the system's reason stands behind that line.
    EXPECT_EQ(view.devices.mid(0, 2),
              QStringList({"Prolific USB-to-Serial Comm Port (simulated)", "Channel 3: cannot be opened"}));
    EXPECT_EQ(view.reasons["Channel 3: cannot be opened"], "Input/output error");
}

// Ports 3 and 7 reach one generator by two paths: port 7 is refused, on the first search and on a
// rescan, and is never opened. Ports whose device cannot be told are not compared at all.
TEST_F(Discovery, ASecondPathToAnOwnedGeneratorIsRefused) {
    space.devices = {{3, "tty A"}, {7, "tty A"}, {20, "tty B"}};
    space.names[9] = space.names[3];
    space.names[11] = space.names[3];
    GeneratorDiscovery d = Make();
    d.ScanForGenerators("9");
    EXPECT_EQ(d.GeneratorsFound(), 4);
    for (int port : {3, 9, 11, 20})
        EXPECT_TRUE(channel(port - 1).GeneratorPresent) << port;
    EXPECT_FALSE(channel(6).GeneratorPresent);
    EXPECT_EQ(space.opened.count(7), 0u);
    EXPECT_EQ(engine.bank().port(6), nullptr);
    EXPECT_EQ(view.devices.mid(2, 2), QStringList({"Prolific USB-to-Serial Comm Port (simulated)",
                                                   "Channel 7: already used by channel 3"}));
    EXPECT_EQ(view.reasons["Channel 7: already used by channel 3"], "port 3 already has this device open");
    EXPECT_EQ(view.count, "Generators; Found : 4");

    view.devices.clear();
    d.ScanForGenerators("9");
    EXPECT_EQ(d.GeneratorsFound(), 4);
    EXPECT_FALSE(channel(6).GeneratorPresent);
    EXPECT_EQ(space.opened.count(7), 0u);
    EXPECT_TRUE(view.devices.contains("Channel 7: already used by channel 3"));
}

// A busy generator and one this user may not open both fail to open; each is named for what it is, and
// a search that follows forgets the refusals of the one before.
TEST_F(Discovery, AnAdapterRefusedForPermissionIsNamedApartFromABusyOne) {
    space.denied.insert(3);
    space.busy.insert(7);
    GeneratorDiscovery d = Make();
    d.ScanForGenerators("3");
    EXPECT_EQ(d.GeneratorsFound(), 1);
    EXPECT_FALSE(channel(2).GeneratorPresent);
    EXPECT_TRUE(space.opened.count(20));
    ASSERT_EQ(d.AccessRefused().size(), 1u);
    EXPECT_EQ(d.AccessRefused()[0].portNumber, 3);
    EXPECT_EQ(d.AccessRefused()[0].why, "Permission denied");
    EXPECT_TRUE(view.devices.contains("Channel 3: permission refused"))
        << view.devices.join('|').toStdString();
    EXPECT_TRUE(view.devices.contains("Channel 7: in use by another program"))
        << view.devices.join('|').toStdString();
    EXPECT_EQ(view.reasons["Channel 3: permission refused"], "Permission denied");
    EXPECT_EQ(view.reasons["Channel 7: in use by another program"],
              "Permission error while locking the device");
    ASSERT_EQ(d.PortsInUse().size(), 1u);
    EXPECT_EQ(d.PortsInUse()[0].portNumber, 7);
    EXPECT_EQ(d.PortsInUse()[0].why, "Permission error while locking the device");

    space.denied.clear();
    space.busy.clear();
    d.ScanForGenerators("3");
    EXPECT_TRUE(d.AccessRefused().empty());
    EXPECT_TRUE(d.PortsInUse().empty());
    EXPECT_TRUE(channel(2).GeneratorPresent);
    EXPECT_TRUE(channel(6).GeneratorPresent);
}

TEST_F(Discovery, IdentifyShowsChannelNumbersOnIdleGeneratorsOnly) {
    GeneratorDiscovery d = Make();
    d.ScanForGenerators("3");
    for (auto& [port, fake] : space.opened)
        fake->writes.clear();
    channel(6).status = Running;
    channel(2).multiplier = 2; // identification ignores the multiplier
    // A held channel's generator gets its frequency back afterwards, through its multiplier.
    channel(19).status = Held;
    channel(19).lastSentFrequency = 100;
    channel(19).multiplier = 2;
    d.IdentifyPorts();
    EXPECT_EQ(space.opened[3]->writes, (QList<QByteArray>{"bf000000003\n", "bf000000000\n"}));
    EXPECT_TRUE(space.opened[7]->writes.isEmpty());
    EXPECT_EQ(space.opened[20]->writes, (QList<QByteArray>{"bf000000020\n", "bf000020000\n"}));
    EXPECT_EQ(dialogs.told.size(), 1);
    EXPECT_EQ(channel(19).lastSentFrequency, 100) << "the tick must not send the held frequency again";

    // The idle channels are judged again after the OK: one started meanwhile keeps its output.
    for (auto& [port, fake] : space.opened)
        fake->writes.clear();
    channel(19).status = Stopped;
    dialogs.onTell = [this] { channel(2).status = Running; };
    d.IdentifyPorts();
    EXPECT_EQ(space.opened[3]->writes, QList<QByteArray>{"bf000000003\n"});
    EXPECT_EQ(space.opened[20]->writes, (QList<QByteArray>{"bf000000020\n", "bf000000000\n"}));
}

TEST_F(Discovery, SilencingGoesOnPastAFailedPort) {
    GeneratorDiscovery d = Make();
    d.ScanForGenerators("3");
    for (auto& [port, fake] : space.opened)
        fake->writes.clear();
    space.opened[3]->failWrites = true;
    EXPECT_EQ(d.SilenceAllGenerators(), QList<int>{2}) << "port 3 is channel index 2";
    EXPECT_EQ(space.opened[7]->writes, QList<QByteArray>{"bf000000000\n"});
    EXPECT_EQ(space.opened[20]->writes, QList<QByteArray>{"bf000000000\n"});
}

TEST(ClampGeneratorCount, KeepsTheCountBetweenOneAnd127) {
    const QString most = QString::number(ChannelCount);
    const std::pair<const char*, QString> cases[] = {
        {"", "1"}, {"0", "1"}, {"2", "2"}, {"500", most}, {"128", most}, {"200", most}, {"3.5x", "3.5"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ClampGeneratorCount(in), out) << in;
}

// A port whose open waits, as one whose lock file is synced to a slow disk: its waiting half holds until
// the test lets it go.
class SlowOpeningPort : public SpacePort {
public:
    SlowOpeningPort(PortSpace& space, QSemaphore& letGo, bool& waitedOnTestThread)
        : SpacePort(space), letGo_(letGo), waitedOnTestThread_(waitedOnTestThread) {}
    bool opensInTwoHalves() const override { return true; }
    void prepareOpen() override {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            waitedOnTestThread_ = true;
        letGo_.tryAcquire(1, 3000);
    }
    bool finishOpen() override { return SpacePort::open(); }
    bool open() override {
        prepareOpen();
        return finishOpen();
    }

private:
    QSemaphore& letGo_;
    bool& waitedOnTestThread_;
};

// Ports whose open waits for the disk, as a lock file synced there does. Each waiting half holds until
// another one runs beside it (or a while has passed), and says which ports were begun and where.
struct Waiting {
    QMutex mutex;
    QWaitCondition changed;
    int inFlight = 0;
    int mostAtOnce = 0;
    std::set<int> begun;
    std::map<int, int> opens; // a port's waiting halves
    bool onWalkThread = false;
};

class WaitingPort : public SpacePort {
public:
    WaitingPort(PortSpace& space, Waiting& waiting) : SpacePort(space), waiting_(waiting) {}
    bool opensInTwoHalves() const override { return true; }
    void prepareOpen() override {
        QMutexLocker lock(&waiting_.mutex);
        waiting_.begun.insert(portNumber());
        ++waiting_.opens[portNumber()];
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            waiting_.onWalkThread = true;
        waiting_.mostAtOnce = std::max(waiting_.mostAtOnce, ++waiting_.inFlight);
        waiting_.changed.wakeAll();
        QDeadlineTimer deadline(500);
        while (waiting_.inFlight < 2 && waiting_.changed.wait(&waiting_.mutex, deadline)) {
        }
        --waiting_.inFlight;
    }
    bool finishOpen() override { return SpacePort::open(); }
    bool open() override {
        prepareOpen();
        return finishOpen();
    }

private:
    Waiting& waiting_;
};

// The waiting halves of the ports the search opens run side by side, off the walk's thread, and only for
// ports the walk itself opens: none past the expected count, none before the answer to whether to search
// on. The generators are opened, counted and sent 0 Hz in port order as ever. Begun before the search
// (as start-up does while it readies the window), the same ports open, and nothing is written to them
// until the walk.
TEST_F(Discovery, PortsThatWaitForTheDiskAreOpenedSideBySide) {
    EnsureCoreApplication();
    struct Case {
        const char* count;
        std::vector<bool> answers;
        std::set<int> broken;
        std::set<int> beforeSearch; // begun by BeginOpeningAhead
        std::set<int> begun;
        std::vector<int> found;
    };
    const Case cases[] = {
        {"2", {}, {}, {3, 7}, {3, 7}, {3, 7}},
        {"3", {}, {}, {3, 7, 20}, {3, 7, 20}, {3, 7, 20}},
        {"", {false}, {}, {3}, {3}, {3}},
        {"", {true}, {}, {3}, {3, 7, 20}, {3, 7, 20}},
        // A port that fails to open leaves the walk going on: the next generator is opened ahead then.
        {"2", {}, {3}, {3, 7}, {3, 7, 20}, {7, 20}},
    };
    for (const bool early : {false, true})
        for (const Case& t : cases) {
            const std::string label =
                std::string("count \"") + t.count + "\"" + (early ? ", begun before the search" : "");
            ChannelEngine fresh(bank, apply, &display);
            Waiting waiting;
            space.broken = t.broken;
            space.opened.clear();
            QList<int> written;
            GeneratorDiscovery d(
                fresh,
                [&] {
                    auto port = std::make_unique<WaitingPort>(space, waiting);
                    port->onWrite = [&written, p = port.get()](const QByteArray&) {
                        written.append(p->portNumber());
                    };
                    return port;
                },
                texts, dialogs, view);
            dialogs.answers = {t.answers.begin(), t.answers.end()};
            if (early) {
                d.BeginOpeningAhead(t.count);
                QDeadlineTimer deadline(3000);
                QMutexLocker lock(&waiting.mutex);
                while (waiting.begun != t.beforeSearch && waiting.changed.wait(&waiting.mutex, deadline)) {
                }
                EXPECT_EQ(waiting.begun, t.beforeSearch) << label;
                EXPECT_TRUE(written.isEmpty()) << label << ": nothing is written before the walk";
            }
            d.ScanForGenerators(t.count);
            EXPECT_EQ(waiting.begun, t.begun) << label;
            for (const auto& [port, opens] : waiting.opens)
                EXPECT_EQ(opens, 1) << label << ": port " << port << " opened once";
            EXPECT_FALSE(waiting.onWalkThread) << label;
            if (t.found.size() > 1) {
                EXPECT_GE(waiting.mostAtOnce, 2) << label << ": the opens waited one after another";
            }
            EXPECT_EQ(d.GeneratorsFound(), long(t.found.size())) << label;
            QList<int> found;
            for (int port : t.found) {
                EXPECT_TRUE(fresh.channels[std::size_t(port - 1)].GeneratorPresent)
                    << label << " port " << port;
                found.append(port);
            }
            EXPECT_EQ(written, found) << label << ": one 0 Hz to each, in port order";
        }
}

// The watch over found generators: ports 3 and 7 carry generators (channels 2 and 6), each on a device
// of its own.
class Watch : public Discovery {
protected:
    void SetUp() override {
        space.devices = {{3, "tty A"}, {7, "tty B"}};
        discovery = std::make_unique<GeneratorDiscovery>(
            engine, [this] { return std::make_unique<SpacePort>(space); }, texts, dialogs, view);
        discovery->ScanForGenerators("2");
        ASSERT_EQ(discovery->GeneratorsFound(), 2);
        for (int port : {3, 7})
            space.opened[port]->writes.clear();
    }
    // The watch's looks, WatchIntervalMs apart in the program.
    void Look(int looks) {
        for (int n = 0; n < looks; ++n)
            discovery->WatchGenerators();
    }
    QList<QByteArray>& Writes(int port) { return space.opened[port]->writes; }
    std::unique_ptr<GeneratorDiscovery> discovery;
};

TEST_F(Watch, APulledAdapterIsMarkedOnceWithoutAWrite) {
    space.pulled.insert(3);
    Look(1);
    EXPECT_EQ(view.gone, (QList<std::pair<int, QString>>{{2, "device gone"}}));
    EXPECT_TRUE(bank.generatorGone(2));
    EXPECT_FALSE(bank.generatorGone(6));
    EXPECT_TRUE(Writes(3).isEmpty()) << "seen without writing to the port";
    EXPECT_TRUE(channel(2).GeneratorPresent) << "the channel keeps its button";
    Look(8);
    EXPECT_EQ(view.gone.size(), 1) << "told once while it stays away";
    EXPECT_TRUE(view.back.isEmpty());
    // The watch looks often enough to see a hang-up within a second.
    EXPECT_LE(GeneratorDiscovery::WatchIntervalMs, 1000);
}

// Where the watch has a view of its own (the notices), its findings go there alone: the search's view, the
// window, hears of them from the notices and not a second time from the watch.
TEST_F(Watch, TellsAPulledAndReturnedGeneratorToItsOwnView) {
    struct WatchRecorder : GeneratorWatchView {
        void generatorGone(int channel, const QString& why) override { gone.append({channel, why}); }
        void generatorBack(int channel) override { back.append(channel); }
        QList<std::pair<int, QString>> gone;
        QList<int> back;
    } watch;
    discovery->setWatchView(watch);
    space.pulled.insert(3);
    Look(1);
    EXPECT_EQ(watch.gone, (QList<std::pair<int, QString>>{{2, "device gone"}}));
    space.pulled.erase(3);
    Look(GeneratorDiscovery::ReopenEveryLooks);
    EXPECT_EQ(watch.back, QList<int>{2});
    EXPECT_TRUE(view.gone.isEmpty());
    EXPECT_TRUE(view.back.isEmpty());
}

// The generator that comes back is brought to what its channel is doing: its waveform and duty, then the
// frequency it should be sending, through the channel's multiplier.
TEST_F(Watch, AReturningGeneratorIsBroughtToItsChannelsState) {
    const struct {
        ChannelStatus status;
        double output, lastSent;
        const char* frequencyLine;
    } cases[] = {
        {Running, 440.5, 300, "bf000088100\n"}, // the current frequency, x2
        {Held, 440.5, 300, "bf000060000\n"},    // the frequency it holds, x2
        {Paused, 440.5, 0, "bf000000000\n"},
        {Stopped, 0, 0, "bf000000000\n"},
    };
    // Each port's own device can be told: the returning one is not taken for another channel's.
    space.devices = {{3, "tty A"}, {7, "tty B"}};
    for (const auto& c : cases) {
        ChannelState& ch = channel(2);
        ch.status = c.status;
        ch.outputFrequency = c.output;
        ch.lastSentFrequency = c.lastSent;
        ch.multiplier = 2;
        ch.stepCount = 3;
        ch.waveform = 1;
        ch.dutyCycle = 30;
        space.pulled.insert(3);
        Look(1);
        ASSERT_TRUE(bank.generatorGone(2));
        // No busy loop: while it stays away, its port is tried once in ReopenEveryLooks looks.
        space.probed.clear();
        Look(3 * GeneratorDiscovery::ReopenEveryLooks);
        EXPECT_EQ(std::count(space.probed.begin(), space.probed.end(), 3), 3) << int(c.status);
        space.pulled.erase(3);
        view.back.clear();
        // It comes back with the model's line whatever the port was left at.
        space.opened[3]->setLineSettings({9600, 7, LineSettings::Parity::Even, LineSettings::StopBits::Two});
        const int opensBefore = space.opened[3]->opens;
        Look(GeneratorDiscovery::ReopenEveryLooks);
        EXPECT_EQ(space.opened[3]->opens, opensBefore + 1) << int(c.status);
        EXPECT_EQ(space.opened[3]->lineSettings(), DdsGeneratorModel().lineSettings());
        EXPECT_EQ(view.back, QList<int>{2}) << int(c.status);
        EXPECT_FALSE(bank.generatorGone(2));
        EXPECT_EQ(Writes(3), (QList<QByteArray>{"bw1\n", "bd30\n", c.frequencyLine})) << int(c.status);
        Writes(3).clear();
        EXPECT_FALSE(engine.values.WriteInProgress);
        // The tick sends again only when the frequency changes from what the generator now has.
        EXPECT_EQ(ch.lastSentFrequency, c.status == Running ? c.output : c.lastSent) << int(c.status);
    }
    EXPECT_TRUE(Writes(7).isEmpty()) << "the other generator is left alone";

    // A channel that never had a program gets its 0 Hz only: it has no waveform or duty of its own.
    space.pulled.insert(7);
    Look(1);
    space.pulled.erase(7);
    Look(GeneratorDiscovery::ReopenEveryLooks);
    EXPECT_EQ(Writes(7), QList<QByteArray>{"bf000000000\n"});
}

TEST_F(Watch, AGoneChannelStaysGoneUntilItsOwnGeneratorCanBeOpened) {
    space.pulled.insert(3);
    Look(1);
    space.pulled.erase(3);
    const auto stillGone = [&](const char* why) {
        Look(2 * GeneratorDiscovery::ReopenEveryLooks);
        EXPECT_TRUE(bank.generatorGone(2)) << why;
        EXPECT_TRUE(view.back.isEmpty()) << why;
        EXPECT_TRUE(Writes(3).isEmpty()) << why;
    };
    space.names[3] = "Some Modem";
    stillGone("another kind of device came back on the path");
    space.names[3] = space.names[7];
    space.devices[3] = "tty B";
    stillGone("the path now reaches the generator of channel 7");
    space.devices[7] = "tty C";
    stillGone("the path reaches the terminal channel 7 holds open, though channel 7's own path leads "
              "elsewhere now");
    space.devices.clear();
    space.busy.insert(3);
    stillGone("the device is there but cannot be opened yet");
    space.busy.clear();
    engine.values.WriteInProgress = true;
    stillGone("a command is being written");
    engine.values.WriteInProgress = false;
    Look(GeneratorDiscovery::ReopenEveryLooks);
    EXPECT_EQ(view.back, QList<int>{2});
}

// A port that opens again is not yet a generator back: one that does not take the commands that bring
// it to its channel's state stays gone (the operator is told nothing new), and is tried again.
TEST_F(Watch, AGeneratorThatRefusesItsCommandsIsNotBack) {
    QStringList failures;
    bank.setFailureObserver([&](int channel, const QString&) { failures << QString::number(channel); });
    channel(2).stepCount = 1;
    space.pulled.insert(3);
    Look(1);
    space.pulled.erase(3);
    FakeSerialPort& port = *space.opened[3];
    for (const char* refused : {"bw", "bd", "bf"}) {
        port.onWrite = [&](const QByteArray& line) { port.failWrites = line.startsWith(refused); };
        Look(2 * GeneratorDiscovery::ReopenEveryLooks);
        EXPECT_TRUE(bank.generatorGone(2)) << refused;
        EXPECT_TRUE(view.back.isEmpty()) << refused;
    }
    EXPECT_TRUE(failures.isEmpty()) << "its going has been told already";

    port.onWrite = nullptr;
    port.failWrites = false;
    Writes(3).clear();
    Look(GeneratorDiscovery::ReopenEveryLooks);
    EXPECT_EQ(view.back, QList<int>{2});
    EXPECT_FALSE(bank.generatorGone(2));
    EXPECT_EQ(Writes(3).size(), 3) << "waveform, duty cycle and frequency";
}

// Rescan, Identify Ports and Quit's silencing reach a generator plugged back in before the watch's next
// try.
TEST_F(Watch, RescanIdentifyAndSilenceTakeUpAReturnedGeneratorAtOnce) {
    const std::function<void(GeneratorDiscovery&)> actions[] = {
        [](GeneratorDiscovery& d) { d.ScanForGenerators("2"); },
        [](GeneratorDiscovery& d) { d.IdentifyPorts(); },
        [](GeneratorDiscovery& d) { EXPECT_TRUE(d.SilenceAllGenerators().isEmpty()); },
    };
    channel(2).stepCount = 1;
    channel(2).waveform = 2;
    channel(2).dutyCycle = 50;
    for (const auto& act : actions) {
        space.pulled.insert(3);
        Look(1);
        space.pulled.erase(3);
        view.back.clear();
        Writes(3).clear();
        act(*discovery);
        EXPECT_EQ(view.back, QList<int>{2});
        ASSERT_GE(Writes(3).size(), 3);
        EXPECT_EQ(Writes(3).mid(0, 2), (QList<QByteArray>{"bw2\n", "bd50\n"}));
    }
    EXPECT_EQ(Writes(3).last(), "bf000000000\n") << "the silencing reached it";
}

// While a returning generator's port is being opened (its lock file synced to disk), the tick runs the
// other channels at their time; the returned one is brought back from the event loop, its commands in
// their order.
TEST_F(Watch, AReopeningThatWaitsForTheDiskDoesNotHoldTheTick) {
    EnsureCoreApplication();
    QSemaphore letGo;
    bool waitedOnTestThread = false;
    auto slow = std::make_unique<SlowOpeningPort>(space, letGo, waitedOnTestThread);
    slow->setPortNumber(3);
    ASSERT_TRUE(slow->finishOpen());
    SlowOpeningPort& port3 = *slow;
    bank.setPort(2, std::move(slow), DdsGeneratorModel());
    channel(2).stepCount = 1;
    channel(2).waveform = 2;
    channel(2).dutyCycle = 50;
    Run(6, {"100;1", "200;1", "300;1"});
    space.pulled.insert(3);
    Look(1);
    ASSERT_TRUE(bank.generatorGone(2));
    space.pulled.erase(3);
    port3.writes.clear();

    Look(GeneratorDiscovery::ReopenEveryLooks);
    EXPECT_FALSE(waitedOnTestThread) << "the open waited on the tick's thread";
    EXPECT_TRUE(bank.generatorGone(2)) << "back before its port was open";
    Writes(7).clear();
    engine.Tick();
    EXPECT_FALSE(Writes(7).isEmpty()) << "the running channel's step waited for the other port's open";
    EXPECT_TRUE(port3.writes.isEmpty());

    letGo.release();
    EXPECT_TRUE(RunEventsUntil([&] { return !view.back.isEmpty(); }, 3000));
    EXPECT_EQ(view.back, QList<int>{2});
    EXPECT_FALSE(bank.generatorGone(2));
    EXPECT_EQ(port3.writes, (QList<QByteArray>{"bw2\n", "bd50\n", "bf000000000\n"}));
}

} // namespace
} // namespace halvex::test
