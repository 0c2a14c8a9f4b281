// SPDX-License-Identifier: GPL-3.0-or-later
// The real serial stack against the simulated bank: QtSerialPort writing to the bank's pseudo-terminals.
#include "generator/QtSerialPort.h"
#include "CoreApplication.h"
#include "generator/GeneratorBank.h"
#include "generator/PortMap.h"

#include "GeneratorBankSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// Counts the poll(2) calls that ask about one descriptor; glibc's own poll does the work. Only this test
// program's calls pass through here.
namespace {
std::atomic<int> gWatchedFd{-1};
std::atomic<int> gPollsOfWatched{0};
} // namespace

extern "C" int __poll(pollfd* fds, nfds_t count, int timeout);
extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    const int watched = gWatchedFd.load();
    for (nfds_t i = 0; watched >= 0 && i < count; ++i)
        if (fds[i].fd == watched)
            ++gPollsOfWatched;
    return __poll(fds, count, timeout);
}

// Counts the write(2) calls of the thread that sets gCountWrites, to any descriptor.
namespace {
thread_local bool gCountWrites = false;
std::atomic<int> gWrites{0};
} // namespace

extern "C" ssize_t __write(int fd, const void* bytes, size_t size);
extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    if (gCountWrites)
        ++gWrites;
    return __write(fd, bytes, size);
}

namespace halvex {
namespace {

// The descriptor of this process that has `path` open; -1 when none has.
int DescriptorOf(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::Files | QDir::System))
        if (QFileInfo(fds.filePath(name)).symLinkTarget() == target)
            return name.toInt();
    return -1;
}

class SerialThroughBank : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureCoreApplication(); }

    void SetUp() override {
        QString error;
        ASSERT_TRUE(sim.open({1, 2}, &error)) << error.toStdString();
        ASSERT_TRUE(sim.writePortMap(dir.path(), &error)) << error.toStdString();
        map = PortMap::Load(dir.path());
    }

    // A port as discovery opens one.
    std::unique_ptr<QtSerialPort> OpenPort(int number, const LineSettings& settings) {
        auto port = std::make_unique<QtSerialPort>(map);
        port->setPortNumber(number);
        EXPECT_EQ(port->description(), GeneratorBankSim::DeviceName);
        port->setLineSettings(settings);
        EXPECT_TRUE(port->open()) << port->errorText().toStdString();
        return port;
    }

    static QByteArrayList Texts(const QList<ReceivedLine>& lines) {
        QByteArrayList texts;
        for (const ReceivedLine& l : lines)
            texts.append(GeneratorBankSim::LogLine(l).mid(GeneratorBankSim::LogLine(l).indexOf(' ', 0) + 1));
        return texts;
    }

    QTemporaryDir dir;
    GeneratorBankSim sim;
    PortMap map;
};

TEST_F(SerialThroughBank, CommandsArriveExactlyAt19200EightNOne) {
    GeneratorBank bank;
    bank.setPort(0, OpenPort(1, DdsGeneratorModel().lineSettings()), DdsGeneratorModel());
    EXPECT_EQ(bank.SendGeneratorCommand(0, GeneratorSetting::Frequency, 1000, 1), SendResult::Sent);
    EXPECT_EQ(bank.SendGeneratorCommand(0, GeneratorSetting::Waveform, 2, 1), SendResult::Sent);
    EXPECT_EQ(bank.SendGeneratorCommand(0, GeneratorSetting::DutyCycle, 50, 1), SendResult::Sent);
    EXPECT_EQ(bank.SendGeneratorCommand(0, GeneratorSetting::Frequency, 7.83, 2), SendResult::Sent);
    ASSERT_TRUE(sim.waitForLines(1, 4, 5000));
    // No "?" and no "!": every line well formed and sent with the generators' line settings.
    EXPECT_EQ(Texts(sim.lines(1)), (QByteArrayList{"1 bf000100000", "1 bw2", "1 bd50", "1 bf000001566"}));
    EXPECT_EQ(sim.generator(1).frequencyHz, 15.66);
    EXPECT_EQ(bank.port(0)->failureCount(), 0);
}

TEST_F(SerialThroughBank, TheBankSeesAPortLeftAtOtherSettings) {
    auto port = OpenPort(2, LineSettings{9600, 7, LineSettings::Parity::Even, LineSettings::StopBits::Two});
    port->resetBeforeWrite();
    EXPECT_TRUE(port->write("bf000000000\n"));
    ASSERT_TRUE(sim.waitForLines(2, 1, 5000));
    EXPECT_EQ(Texts(sim.lines(2)), QByteArrayList{"2 ! bf000000000"});

    // Setting the generators' line on the open port takes effect at once.
    port->setLineSettings(DdsGeneratorModel().lineSettings());
    EXPECT_TRUE(port->write("bw1\n"));
    ASSERT_TRUE(sim.waitForLines(2, 2, 5000));
    EXPECT_EQ(Texts(sim.lines(2)).value(1), "2 bw1");
}

TEST_F(SerialThroughBank, TheLineCarriesEachSettingItIsGiven) {
    using P = LineSettings::Parity;
    using S = LineSettings::StopBits;
    const struct {
        LineSettings settings;
        speed_t speed;
        bool odd, stick, twoStops;
    } cases[] = {
        {{19200, 8, P::None, S::One}, B19200, false, false, false},
        {{9600, 7, P::Even, S::Two}, B9600, false, false, true},
        {{4800, 6, P::Odd, S::One}, B4800, true, false, false},
        {{2400, 5, P::Mark, S::One}, B2400, true, true, false},
        {{1200, 8, P::Space, S::Two}, B1200, false, true, true},
    };
    for (const auto& c : cases) {
        auto port = OpenPort(1, c.settings);
        // A second descriptor of the same terminal reads back what the port set.
        const int fd =
            ::open(QFile::encodeName(sim.terminalPath(1)).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            GTEST_SKIP() << "the open port holds the terminal exclusively for this user";
        termios tio{};
        ASSERT_EQ(::tcgetattr(fd, &tio), 0);
        ::close(fd);
        const std::string what = LineSettingsText(c.settings).toStdString();
        EXPECT_EQ(::cfgetospeed(&tio), c.speed) << what;
        // A pseudo-terminal always keeps 8 data bits and no parity check whatever it is set to; the kind
        // of parity and everything else is kept as set.
        EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.odd) << what;
        EXPECT_EQ((tio.c_cflag & CMSPAR) != 0, c.stick) << what;
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStops) << what;
        EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u) << what; // never any handshaking
    }
}

TEST_F(SerialThroughBank, AWriteAfterUnplugFailsAtOnce) {
    auto port = OpenPort(1, DdsGeneratorModel().lineSettings());
    EXPECT_TRUE(port->write("bf000000000\n"));
    ASSERT_TRUE(sim.waitForLines(1, 1, 5000));

    sim.unplug(1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        QElapsedTimer clock;
        clock.start();
        port->resetBeforeWrite();
        EXPECT_FALSE(port->write("bf000000000\n"));
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(port->errorText().isEmpty());
        EXPECT_EQ(port->failureCount(), attempt + 1);
        // The loop goes on turning for everyone else.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(port->hungUp()) << "a port closed by a failed write is still known to have hung up";
}

TEST_F(SerialThroughBank, WritesLeaveTheHangUpCheckToTheWatch) {
    // 127 ports at 66 commands a second: asking the system before every write whether the device has
    // gone would double the system calls of the line. A write to a pulled adapter fails by itself; the
    // watch asks the others.
    auto port = OpenPort(1, DdsGeneratorModel().lineSettings());
    const int fd = DescriptorOf(sim.terminalPath(1));
    ASSERT_GE(fd, 0);
    gPollsOfWatched = 0;
    gWatchedFd = fd;
    gWrites = 0;
    gCountWrites = true;
    for (int i = 0; i < 50; ++i) {
        port->resetBeforeWrite();
        EXPECT_TRUE(port->write("bf000000000\n"));
    }
    gCountWrites = false;
    // A line the device takes at once is one system call: the event loop is not woken to watch the
    // device for it.
    EXPECT_EQ(gWrites.load(), 50);
    const int pollsOfWrites = gPollsOfWatched.exchange(0);
    EXPECT_FALSE(port->hungUp());
    const int pollsOfWatch = gPollsOfWatched.load();
    gWatchedFd = -1;
    EXPECT_EQ(pollsOfWrites, 0);
    EXPECT_GE(pollsOfWatch, 1) << "the watch looks at the device without writing";
    ASSERT_TRUE(sim.waitForLines(1, 50, 5000));
}

TEST_F(SerialThroughBank, ADeviceThatDoesNotDrainCannotGrowTheQueue) {
    auto port = OpenPort(1, DdsGeneratorModel().lineSettings());
    // The bank reads only when the event loop runs: until then the terminal fills up and then the queue.
    int accepted = 0;
    bool refused = false;
    for (int i = 0; i < 200000 && !refused; ++i) {
        port->resetBeforeWrite();
        if (port->write("bf000000000\n"))
            ++accepted;
        else
            refused = true;
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(port->failureCount(), 1);
    EXPECT_LE(port->bytesWaiting(), QtSerialPort::QueueLimit);
    EXPECT_TRUE(port->isOpen());

    // Once the device drains, every accepted line arrives once, whole, and writing works again.
    ASSERT_TRUE(sim.waitForLines(1, accepted, 20000)) << sim.lineCount(1) << " of " << accepted;
    EXPECT_EQ(sim.generator(1).rejected, 0);
    port->resetBeforeWrite();
    EXPECT_TRUE(port->write("bw0\n"));
    ASSERT_TRUE(sim.waitForLines(1, accepted + 1, 5000));
    EXPECT_EQ(sim.lines(1).last().text, "bw0");
}

// The half of an open that waits for the disk (the lock file) runs on a helper thread; the port then
// belongs to its own thread again: the bytes a full terminal leaves waiting go out from its event loop.
TEST_F(SerialThroughBank, APortOpenedOnAHelperThreadWritesFromItsOwn) {
    auto port = std::make_unique<QtSerialPort>(map);
    port->setPortNumber(1);
    port->setLineSettings(DdsGeneratorModel().lineSettings());
    ASSERT_TRUE(port->opensInTwoHalves());
    std::unique_ptr<QThread> helper(QThread::create([&] { port->prepareOpen(); }));
    helper->start();
    ASSERT_TRUE(helper->wait(10000));
    EXPECT_FALSE(port->isOpen()) << "open before its own thread took it";
    ASSERT_TRUE(port->finishOpen()) << port->errorText().toStdString();
    EXPECT_TRUE(port->isOpen());
    EXPECT_FALSE(port->heldDevice().isEmpty());

    int accepted = 0;
    for (bool refused = false; accepted < 200000 && !refused;) {
        port->resetBeforeWrite();
        if (port->write("bf000000000\n"))
            ++accepted;
        else
            refused = true;
    }
    EXPECT_GT(port->bytesWaiting(), 0);
    ASSERT_TRUE(sim.waitForLines(1, accepted, 20000)) << sim.lineCount(1) << " of " << accepted;
    EXPECT_EQ(sim.generator(1).rejected, 0);

    // A device missing when the helper looked: the port's own thread is told why.
    QtSerialPort missing(PortMap::Parse({QStringLiteral("3=/dev/no-such-tty|Sim")}));
    missing.setPortNumber(3);
    helper.reset(QThread::create([&] { missing.prepareOpen(); }));
    helper->start();
    ASSERT_TRUE(helper->wait(10000));
    EXPECT_FALSE(missing.finishOpen());
    EXPECT_FALSE(missing.errorText().isEmpty());
    EXPECT_EQ(missing.failureCount(), 1);
}

TEST_F(SerialThroughBank, APortThatCannotOpenSaysWhy) {
    QtSerialPort port(PortMap::Parse({QStringLiteral("3=/dev/no-such-tty|Sim")}));
    port.setPortNumber(3);
    EXPECT_EQ(port.description(), "");
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.errorText().isEmpty());
    EXPECT_FALSE(port.accessDenied());  // a missing device is no question of access
    EXPECT_FALSE(port.heldElsewhere()); // nor is it held by anyone
    EXPECT_FALSE(port.write("bf000000000\n"));
    EXPECT_EQ(port.failureCount(), 2);
}

// Every path to one device names one device: the terminal itself, a link to it and a link to that link.
TEST_F(SerialThroughBank, PathsToOneDeviceGiveOneIdentity) {
    const QString terminal = sim.terminalPath(1);
    const QString link = dir.filePath(QStringLiteral("port1"));
    const QString linkToLink = dir.filePath(QStringLiteral("by-path-port1"));
    ASSERT_TRUE(QFile::link(terminal, link));
    ASSERT_TRUE(QFile::link(link, linkToLink));
    const QString first = SerialDeviceIdentity({terminal, {}, true});
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(SerialDeviceIdentity({link, {}, true}), first);
    EXPECT_EQ(SerialDeviceIdentity({linkToLink, {}, true}), first);
    EXPECT_NE(SerialDeviceIdentity({sim.terminalPath(2), {}, true}), first);
    EXPECT_EQ(SerialDeviceIdentity({QStringLiteral("/dev/no-such-tty"), {}, true}), "");
    EXPECT_EQ(SerialDeviceIdentity({}), "");

    QtSerialPort port(PortMap::Parse({"4=" + linkToLink + "|Sim"}));
    port.setPortNumber(4);
    EXPECT_EQ(port.deviceIdentity(), first);
}

// An open port holds the terminal it opened: a link made anew to another terminal changes where the
// path leads, not what the port drives.
TEST_F(SerialThroughBank, AnOpenPortHoldsTheDeviceItOpened) {
    const QString link = dir.filePath(QStringLiteral("by-path-port"));
    ASSERT_TRUE(QFile::link(sim.terminalPath(1), link));
    const QString first = SerialDeviceIdentity({sim.terminalPath(1), {}, true});
    const QString second = SerialDeviceIdentity({sim.terminalPath(2), {}, true});
    QtSerialPort port(PortMap::Parse({"4=" + link + "|Sim"}));
    port.setPortNumber(4);
    EXPECT_EQ(port.heldDevice(), "") << "a closed port holds nothing";
    ASSERT_TRUE(port.open()) << port.errorText().toStdString();
    EXPECT_EQ(port.heldDevice(), first);

    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(sim.terminalPath(2), link));
    EXPECT_EQ(port.deviceIdentity(), second);
    EXPECT_EQ(port.heldDevice(), first);

    sim.unplug(1);
    ASSERT_TRUE(port.hungUp());
    EXPECT_EQ(port.heldDevice(), "") << "a port closed by its hang-up holds nothing";
}

// The serial layer reports a device that another program holds with the same error as one that refuses
// this user; a held device is no question of access, and is known as held.
TEST_F(SerialThroughBank, ADeviceHeldByAnotherPortIsNoAccessProblem) {
    auto holder = OpenPort(1, DdsGeneratorModel().lineSettings());
    QtSerialPort second(map);
    second.setPortNumber(1);
    ASSERT_FALSE(second.open());
    EXPECT_FALSE(second.accessDenied()) << second.errorText().toStdString();
    EXPECT_TRUE(second.heldElsewhere()) << second.errorText().toStdString();

    // Once the device is let go, the same port opens and is no longer taken for held.
    holder.reset();
    EXPECT_TRUE(second.open()) << second.errorText().toStdString();
    EXPECT_FALSE(second.heldElsewhere());
}

// A device whose mode refuses this user is told apart from one that is missing or busy: only group
// membership mends it. Root opens a device whatever its mode, so there the case cannot be made.
TEST_F(SerialThroughBank, ADeviceWhoseModeRefusesThisUserIsAnAccessProblem) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens a device whatever its mode";
    const QByteArray device = QFile::encodeName(QFileInfo(map.entry(1).path).canonicalFilePath());
    struct stat st {};
    ASSERT_EQ(::stat(device.constData(), &st), 0);
    ASSERT_EQ(::chmod(device.constData(), 0), 0);
    QtSerialPort port(map);
    port.setPortNumber(1);
    const bool opened = port.open();
    ::chmod(device.constData(), st.st_mode & 07777);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(port.accessDenied()) << port.errorText().toStdString();
    EXPECT_FALSE(port.heldElsewhere()) << "no other program holds it";
    EXPECT_TRUE(port.errorText().contains(map.entry(1).path)) << port.errorText().toStdString();

    // Once the mode lets the user in, the same port opens and the refusal is forgotten.
    EXPECT_TRUE(port.open()) << port.errorText().toStdString();
    EXPECT_FALSE(port.accessDenied());
}

} // namespace
} // namespace halvex
