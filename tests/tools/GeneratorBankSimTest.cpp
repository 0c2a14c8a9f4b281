// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeneratorBankSim.h"
#include "BankPortMap.h"
#include "CommandReader.h"
#include "CoreApplication.h"
#include "PortList.h"

#include "generator/PortMap.h"
#include "generator/QtSerialPort.h"
#include "support/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace halvex {
namespace {

// Drives a simulated bank of generators and checks what it receives, logs and publishes. The first
// tests need no bank and cover text only: port lists, plug events, map lines, commands and log
// lines. Bank then opens ports 4 and 6 and writes to their terminals through plain file
// descriptors. PulledBank adds a port map in a temporary folder and a QtSerialPort, which gets
// from the map to a link and from the link to the terminal. Sent bytes reach the bank with a
// delay, so tests call waitForLines before they look at its lines or generators.
TEST(PortList, ReadsNumbersAndRanges) {
    EXPECT_EQ(ParsePortList(u"1-8"), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ParsePortList(u"1,3,5-7"), (QList<int>{1, 3, 5, 6, 7}));
    // Spaces around an entry are allowed, a repeated port counts once and the result is in
    // ascending order.
    EXPECT_EQ(ParsePortList(u" 9 , 2,2, 126-127"), (QList<int>{2, 9, 126, 127}));
    // One bad entry rejects the whole list, and so does an empty text. Ports run from 1 to 127,
    // and a range may not run backwards.
    for (const char16_t* bad : {u"", u"0", u"128", u"3-1", u"a", u"1-", u"-4", u"1,,2", u"1-2-3", u"1.5"})
        EXPECT_FALSE(ParsePortList(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

TEST(PlugEvents, ReadsPullsAndReturnsInTheirOrder) {
    const QList<int> ports{3, 5};
    // Times are given in seconds and kept in whole milliseconds, so 0.7504 becomes 750. Pulls
    // (false) and returns (true) are merged into one list by time, whatever their order in the
    // arguments.
    const auto events = ParsePlugEvents({"3@2", "5@0.25", "3@5"}, {"3@3", "5@0.7504"}, ports);
    ASSERT_TRUE(events.has_value());
    EXPECT_EQ(*events,
              (QList<PlugEvent>{
                  {5, 250, false}, {5, 750, true}, {3, 2000, false}, {3, 3000, true}, {3, 5000, false}}));
    // A port pulled as another comes back at the same moment.
    EXPECT_TRUE(ParsePlugEvents({"3@1", "5@2"}, {"3@2"}, ports).has_value());

    struct Case {
        QStringList unplugs, replugs;
        const char* error;
    };
    // A port's events must alternate in time, starting with a pull: a pull at 2 and a return at 1
    // fail, because the return comes first. Two ports may change at the same moment, one port may
    // not. A malformed argument is only quoted, a well-formed one that does not fit the sequence
    // also gets a reason.
    const Case bad[] = {
        {{}, {"3"}, "bad --replug 3"},
        {{}, {"3@"}, "bad --replug 3@"},
        {{}, {"@1"}, "bad --replug @1"},
        {{"4@1"}, {}, "bad --unplug 4@1"}, // not a port of the bank
        {{"3@1"}, {"4@2"}, "bad --replug 4@2"},
        {{"3@1"}, {"3@-1"}, "bad --replug 3@-1"},
        {{"3@1"}, {"3@x"}, "bad --replug 3@x"},
        {{"3@1"}, {"3@nan"}, "bad --replug 3@nan"},
        {{"3@1"}, {"3@1000001"}, "bad --replug 3@1000001"},
        {{}, {"3@1"}, "bad --replug 3@1: port 3 is not pulled then"},
        {{"3@2"}, {"3@1"}, "bad --replug 3@1: port 3 is not pulled then"},
        {{"3@2"}, {"3@2"}, "bad --replug 3@2: port 3 changes twice at once"},
        {{"3@1", "3@2"}, {}, "bad --unplug 3@2: port 3 is pulled already"},
        {{"3@1"}, {"3@2", "3@3"}, "bad --replug 3@3: port 3 is not pulled then"},
    };
    for (const Case& c : bad) {
        QString error;
        EXPECT_FALSE(ParsePlugEvents(c.unplugs, c.replugs, ports, &error).has_value()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(BankPortMap, ReadsMappingsAndNothingElse) {
    struct Case {
        const char* line;
        int port; // 0: no mapping
        const char* path;
        const char* name;
    };
    // The port number may have leading zeros and spaces around it but no sign, and one too large
    // for an int must not wrap into the valid range. Path and name lose their outer spaces, while
    // a space inside the path stays. A mapping needs a path, a name is optional.
    const Case cases[] = {
        {"4=/dev/pts/3|Some adapter", 4, "/dev/pts/3", "Some adapter"},
        {"  127 =  /a b/c  |  Name  ", 127, "/a b/c", "Name"},
        {"1=COM3", 1, "COM3", ""},
        {"007=/x|", 7, "/x", ""},
        {"# 4=/dev/pts/3", 0, "", ""},
        {"", 0, "", ""},
        {"0=/x", 0, "", ""},
        {"128=/x", 0, "", ""},
        {"99999999999=/x", 0, "", ""},
        {"+4=/x", 0, "", ""},
        {"4 4=/x", 0, "", ""},
        {"=/x", 0, "", ""},
        {"4=", 0, "", ""},
        {"4= |Name", 0, "", ""},
        {"4/dev/x", 0, "", ""},
    };
    for (const Case& c : cases) {
        const auto line = ReadPortMapLine(QString::fromLatin1(c.line));
        ASSERT_EQ(line.has_value(), c.port != 0) << c.line;
        // Rows that expect no mapping end here, before the empty optional would be read.
        if (!line)
            continue;
        EXPECT_EQ(line->port, c.port) << c.line;
        EXPECT_EQ(line->path, c.path) << c.line;
        EXPECT_EQ(line->deviceName, c.name) << c.line;
    }
    // Without a name the bar is left out as well, a form the reader accepts, as the COM3 row
    // shows.
    EXPECT_EQ(PortMapLineText({9, "/dev/x", "Name"}), "9=/dev/x|Name");
    EXPECT_EQ(PortMapLineText({9, "/dev/x", ""}), "9=/dev/x");
}

TEST(CommandReader, TakesOnlyWellFormedCommands) {
    struct Case {
        const char* line;
        bool good;
    };
    // The whole line has to match, so a trailing CR or space spoils it, and letter case counts.
    // Eight digits after bf are too few, nine and ten are accepted. The value of bd runs from 1 to
    // 99 without a leading zero.
    const Case cases[] = {
        {"bf000000000", true},
        {"bf1000000000", true},
        {"bf00000000", false},
        {"bf00000000x", false},
        {"bf-00000001", false},
        {"bw0", true},
        {"bw2", true},
        {"bw3", false},
        {"bw02", false},
        {"bw", false},
        {"bd1", true},
        {"bd99", true},
        {"bd0", false},
        {"bd05", false},
        {"bd100", false},
        {"BF000000000", false},
        {"bx1", false},
        {"", false},
        {"bf000000000\r", false},
        {"bd50 ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCommandLine(c.line).verdict == LineVerdict::Good, c.good) << c.line;
    // The digits count hundredths of a hertz: 12346 / 100 = 123.46.
    EXPECT_EQ(ReadCommandLine("bf000012346").frequencyHz, 123.46);
    EXPECT_EQ(ReadCommandLine("bd50").value, 50);
}

TEST(BankLog, WritesOneLineAReceivedCommand) {
    // Milliseconds are written as seconds with three decimals, followed by the port. A "?" marks a
    // malformed line and a "!" one sent at the wrong line settings.
    EXPECT_EQ(GeneratorBankSim::LogLine({12345, 3, "bf000100000", LineVerdict::Good, false}),
              "12.345 3 bf000100000");
    EXPECT_EQ(GeneratorBankSim::LogLine({7, 127, "bw9", LineVerdict::Malformed, false}), "0.007 127 ? bw9");
    EXPECT_EQ(GeneratorBankSim::LogLine({1000, 1, "bd50", LineVerdict::WrongSettings, false}),
              "1.000 1 ! bd50");
    // The length is given because the text holds a zero byte, where a plain C string would end. A
    // received backslash is doubled, so the "\..." that marks a cut line cannot be confused with
    // received text.
    EXPECT_EQ(GeneratorBankSim::LogLine({0, 2, QByteArray("a\\\r\0\xff", 5), LineVerdict::Malformed, true}),
              "0.000 2 ? a\\\\\\x0D\\x00\\xFF\\...");
}

// A peer of the bank's terminal as a plain program would be one.
int OpenPeer(const QString& path, speed_t speed) {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY);
    // The caller checks for a negative descriptor and closes a valid one.
    if (fd < 0)
        return fd;
    // Raw mode switches off echo and the translation of line ends and control characters, so the
    // bank gets the bytes exactly as written.
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, speed);
    ::tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

// A short write counts as a failure. The assertion leaves only this function, so the calling test
// carries on after it.
void Send(int fd, const QByteArray& bytes) {
    ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
}

// Each test gets a fresh bank with ports 4 and 6 open. If opening fails, the test body is not run.
class Bank : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since Qt's event loops need an application
    // object.
    static void SetUpTestSuite() { test::EnsureCoreApplication(); }
    void SetUp() override { ASSERT_TRUE(sim.open({4, 6})); }
    // Cuts off the time, which differs from run to run, and keeps port, mark and text: "0.012 4
    // bw1" becomes "4 bw1".
    QByteArrayList Logged(int port) {
        QByteArrayList out;
        for (const ReceivedLine& l : sim.lines(port)) {
            const QByteArray line = GeneratorBankSim::LogLine(l);
            out.append(line.mid(line.indexOf(' ') + 1));
        }
        return out;
    }
    GeneratorBankSim sim;
};

TEST_F(Bank, SurvivesWhateverAPeerSends) {
    int fd = OpenPeer(sim.terminalPath(4), B19200);
    ASSERT_GE(fd, 0);
    Send(fd, "bw1\n");
    // The explicit length keeps the leading zero byte. Three bytes form the line and the fourth
    // ends it.
    Send(fd, QByteArray("\0\x01\xfe\n", 4));
    Send(fd, QByteArray(5000, 'x') + "\nbd20\n"); // a runaway line is cut, the next one counts again
    ::close(fd);
    // The program closing and reopening its port finds the terminal as it was.
    fd = OpenPeer(sim.terminalPath(4), B19200);
    ASSERT_GE(fd, 0);
    Send(fd, "bf000000783\n");
    ::close(fd);
    // Four lines come from the first opening and one from the second. Both descriptors are closed
    // by now, so bytes written just before a close must still arrive.
    ASSERT_TRUE(sim.waitForLines(4, 5, 5000));
    const QByteArrayList logged = Logged(4);
    ASSERT_EQ(logged.size(), 5);
    EXPECT_EQ(logged[0], "4 bw1");
    EXPECT_EQ(logged[1], "4 ? \\x00\\x01\\xFE");
    // Of the 5000 characters only the first LineCap are kept, followed by the cut mark.
    EXPECT_EQ(logged[2], "4 ? " + QByteArray(GeneratorBankSim::LineCap, 'x') + "\\...");
    EXPECT_EQ(logged[3], "4 bd20");
    EXPECT_EQ(logged[4], "4 bf000000783");
    const SimGenerator g = sim.generator(4);
    EXPECT_EQ(g.waveform, 1);
    EXPECT_EQ(g.dutyCycle, 20);
    EXPECT_EQ(g.frequencyHz, 7.83);
    // Rejected lines are included in commands, so three good lines and two bad ones make 5. The
    // bad ones leave waveform, duty cycle and frequency alone.
    EXPECT_EQ(g.commands, 5);
    EXPECT_EQ(g.rejected, 2);
    EXPECT_EQ(sim.lineCount(6), 0);
}

TEST_F(Bank, MarksLinesSentAtOtherLineSettings) {
    // A pseudo-terminal passes bytes on at any speed setting, so the text arrives intact. The line
    // is well formed and is rejected for the terminal's settings alone.
    const int fd = OpenPeer(sim.terminalPath(6), B9600);
    ASSERT_GE(fd, 0);
    Send(fd, "bf000000000\n");
    ASSERT_TRUE(sim.waitForLines(6, 1, 5000));
    EXPECT_EQ(Logged(6), QByteArrayList{"6 ! bf000000000"});
    EXPECT_EQ(sim.generator(6).rejected, 1);
    ::close(fd);
}

TEST_F(Bank, AnUnpluggedPortFailsItsWriter) {
    const QString path = sim.terminalPath(4);
    // Opened before the pull, so the descriptor outlives the terminal, as in a program whose
    // adapter is pulled while in use.
    const int fd = OpenPeer(path, B19200);
    ASSERT_GE(fd, 0);
    sim.unplug(4);
    // Writing to a pseudo-terminal whose other end is closed fails with EIO. Another library call
    // in between could change errno.
    EXPECT_EQ(::write(fd, "bw1\n", 4), -1);
    EXPECT_EQ(errno, EIO);
    ::close(fd);
    EXPECT_TRUE(sim.generator(4).unplugged);
}

// A file that cannot be opened gives empty bytes, which then fail the caller's comparison.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Bank, MapsItsPortsToLinksAndKeepsTheOtherLines) {
    QTemporaryDir dir;
    const QString file = dir.filePath("SerialPorts.txt");
    // Lines the bank has to leave alone: a comment, a mapping for a port it does not have, and two
    // lines that are no valid mapping.
    const QStringList others{"# adapters", "9=/dev/ttyS0", "x=/dev/y", "0=/dev/z"};
    // The old line for port 4 stands in the middle. It is taken out, and the bank's lines for 4
    // and 6 are added at the end.
    ASSERT_EQ(WriteTextLines(file, QStringList{others[0], "4=/dev/old|Old"} + others.mid(1)),
              FileError::None);
    // A link left behind by a bank that was killed is replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("gensim"));
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("gensim/port-4")));

    ASSERT_TRUE(sim.writePortMap(dir.path()));
    const QString link4 = dir.filePath("gensim/port-4"), link6 = dir.filePath("gensim/port-6");
    EXPECT_EQ(sim.linkPath(4), link4);
    EXPECT_EQ(QFileInfo(link4).symLinkTarget(), sim.terminalPath(4));
    EXPECT_EQ(QFileInfo(link6).symLinkTarget(), sim.terminalPath(6));
    const QByteArray name = GeneratorBankSim::DeviceName;
    EXPECT_EQ(FileBytes(file), others.join("\r\n").toLatin1() + "\r\n4=" + link4.toLatin1() + "|" + name +
                                   "\r\n6=" + link6.toLatin1() + "|" + name + "\r\n");
    // The program reads the lines as the bank meant them.
    EXPECT_EQ(PortMap::Load(dir.path()).entry(6).path, link6);

    // A line for one of its ports that someone has written since is not the bank's to take away.
    QStringList edited = ReadTextLines(file).lines;
    // The last line is the bank's own for port 6. Once replaced it no longer matches, so
    // removePortMap takes out only the line for port 4.
    edited.last() = "6=/dev/ttyUSB5|An adapter";
    ASSERT_EQ(WriteTextLines(file, edited), FileError::None);
    ASSERT_TRUE(sim.removePortMap());
    EXPECT_EQ(ReadTextLines(file).lines, others + QStringList{"6=/dev/ttyUSB5|An adapter"});
    EXPECT_FALSE(QFileInfo(link4).isSymLink());
    EXPECT_FALSE(QFileInfo(link6).isSymLink());
    // The folder goes along with the links, although it existed before the bank wrote its map.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gensim")));
}

TEST_F(Bank, AMapOfItsOwnLinesOnlyGoesWithIt) {
    QTemporaryDir dir;
    // Named from the working folder, as "--dir ." does: the map still names the links by absolute paths,
    // since the program takes a path without a leading "/" for a device name.
    ASSERT_TRUE(sim.writePortMap(QDir::current().relativeFilePath(dir.path())));
    // For a map without lines, value(0) gives an empty string, so the comparison fails instead of
    // reading out of range.
    EXPECT_EQ(ReadTextLines(dir.filePath("SerialPorts.txt")).lines.value(0),
              "4=" + dir.filePath("gensim/port-4") + "|" + GeneratorBankSim::DeviceName);
    ASSERT_TRUE(sim.removePortMap());
    // With no other lines to keep, the map file is deleted rather than left empty. QDir::System
    // makes the list include broken links, which it would otherwise pass over.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{});
}

TEST(BankLinks, GoWhenTheBankEnds) {
    test::EnsureCoreApplication();
    QTemporaryDir dir;
    {
        // Leaving the block ends the bank without a call to removePortMap, so its destructor has
        // to clear the links and their folder.
        GeneratorBankSim sim;
        ASSERT_TRUE(sim.open({1, 2}));
        ASSERT_TRUE(sim.writePortMap(dir.path()));
        // Shows that the link did exist, since the checks after the block would also pass if none
        // had been made.
        ASSERT_TRUE(QFileInfo(dir.filePath("gensim/port-2")).isSymLink());
    }
    EXPECT_FALSE(QFileInfo(dir.filePath("gensim/port-1")).isSymLink());
    EXPECT_FALSE(QFileInfo(dir.filePath("gensim/port-2")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gensim")));
}

// The program's own serial port on the bank's stable name, through pulls and returns.
class PulledBank : public Bank {
protected:
    void SetUp() override {
        Bank::SetUp();
        ASSERT_TRUE(sim.writePortMap(dir.path()));
        // The map as first written is the reference for every later ExpectMapUnchanged.
        mapBytes = FileBytes(dir.filePath("SerialPorts.txt"));
        connect();
    }
    void connect() {
        // Without a receiver object the lambda runs directly when the signal is emitted, so
        // changes already holds a pull when unplug returns.
        QObject::connect(&sim, &GeneratorBankSim::plugChanged, [this](int port, bool plugged) {
            changes.append({port, plugged});
        });
    }
    std::unique_ptr<QtSerialPort> OpenPort(int number) {
        auto port = std::make_unique<QtSerialPort>(PortMap::Load(dir.path()));
        port->setPortNumber(number);
        // The settings under which the bank accepts lines. At another speed they would be logged
        // with a "!".
        port->setLineSettings({19200, 8, LineSettings::Parity::None, LineSettings::StopBits::One});
        // An ASSERT cannot be used in a function that returns a value, so a failed open is
        // recorded and the port is returned all the same.
        EXPECT_TRUE(port->open()) << port->errorText().toStdString();
        return port;
    }
    // Returns false when the bytes cannot be written, which is how a test sees that the terminal
    // is gone.
    bool Write(QtSerialPort& port, const QByteArray& bytes) {
        port.resetBeforeWrite();
        return port.write(bytes);
    }
    // The map never changes with pulls and returns, and never names a terminal.
    void ExpectMapUnchanged() {
        const QByteArray now = FileBytes(dir.filePath("SerialPorts.txt"));
        EXPECT_EQ(now, mapBytes);
        EXPECT_FALSE(now.contains("/dev/pts")) << now.toStdString();
    }

    QTemporaryDir dir;
    QByteArray mapBytes;
    QList<std::pair<int, bool>> changes;
};

TEST_F(PulledBank, AReturningPortIsANewTerminalBehindTheSameLink) {
    const QString link = sim.linkPath(4);
    // The map is loaded once here. The same port object serves all rounds, because the link's name
    // stays the same while the terminal behind it changes.
    auto port = OpenPort(4);
    ASSERT_TRUE(Write(*port, "bf000100000\nbw1\nbd30\n"));
    ASSERT_TRUE(sim.waitForLines(4, 3, 5000));
    EXPECT_EQ(sim.generator(4).frequencyHz, 1000);

    QString previous = sim.terminalPath(4);
    // The second round shows that a port that came back can be pulled and returned again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sim.unplug(4);
        EXPECT_TRUE(sim.generator(4).unplugged);
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        // The port still holds the terminal that was pulled, so the write fails. Opening it anew
        // fails too, because the link is gone.
        EXPECT_FALSE(Write(*port, "bf000000000\n"));
        EXPECT_FALSE(port->open()); // the name reaches no device
        ExpectMapUnchanged();
        // A map written while the port is out lists its link, not its dead terminal.
        ASSERT_TRUE(sim.writePortMap(dir.path()));
        ExpectMapUnchanged();
        EXPECT_FALSE(QFileInfo(link).isSymLink());

        ASSERT_TRUE(sim.replug(4));
        const QString terminal = sim.terminalPath(4);
        EXPECT_NE(terminal, previous);
        previous = terminal;
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), terminal);
        const SimGenerator fresh = sim.generator(4);
        EXPECT_FALSE(fresh.unplugged);
        EXPECT_EQ(fresh.frequencyHz, 0);
        EXPECT_EQ(fresh.waveform, -1);
        EXPECT_EQ(fresh.dutyCycle, -1);
        // A returning generator forgets its settings but keeps its counts. Three lines came before
        // the first pull and each round adds one, so this is 3, then 4, and the log ends with 5.
        EXPECT_EQ(fresh.commands, 3 + round);
        EXPECT_EQ(sim.lineCount(4), 3 + round);
        ExpectMapUnchanged();

        // Reopened on the same name, the port is set to its line settings again and is heard.
        ASSERT_TRUE(port->open()) << port->errorText().toStdString();
        ASSERT_TRUE(Write(*port, "bf000020000\n"));
        ASSERT_TRUE(sim.waitForLines(4, 4 + round, 5000));
        EXPECT_EQ(sim.lines(4).last().verdict, LineVerdict::Good);
        EXPECT_EQ(sim.generator(4).frequencyHz, 200);
    }
    EXPECT_EQ(sim.lines(4).size(), 5);
    EXPECT_EQ(sim.lines(4).first().text, "bf000100000");
    EXPECT_EQ(changes, (QList<std::pair<int, bool>>{{4, false}, {4, true}, {4, false}, {4, true}}));
    // The other port never noticed.
    EXPECT_EQ(QFileInfo(sim.linkPath(6)).symLinkTarget(), sim.terminalPath(6));
    EXPECT_FALSE(sim.generator(6).unplugged);
}

TEST_F(PulledBank, OnlyAPulledPortComesBack) {
    const QString terminal = sim.terminalPath(6);
    QString error;
    // Port 6 is plugged in and port 5 is not in the bank. Both calls are refused and change
    // nothing.
    EXPECT_FALSE(sim.replug(6, &error));
    EXPECT_EQ(error, "port 6 is not pulled");
    EXPECT_FALSE(sim.replug(5));
    EXPECT_EQ(sim.terminalPath(6), terminal);
    sim.unplug(6);
    // Pulling a port that is already out does nothing and emits no signal, so a single change is
    // recorded.
    sim.unplug(6);
    EXPECT_EQ(changes, (QList<std::pair<int, bool>>{{6, false}}));
}

TEST_F(PulledBank, PullsAndReturnsOnTime) {
    sim.unplugAfter(6, 50);
    sim.replugAfter(6, 150);
    QEventLoop loop;
    // Qt calls slots in the order they were connected. The fixture's own slot comes first, so
    // changes already holds the new entry when its size is checked here.
    QObject::connect(&sim, &GeneratorBankSim::plugChanged, &loop, [&] {
        if (changes.size() == 2)
            loop.quit();
    });
    // Ends the loop if the signals never come. The check of changes then fails instead of the test
    // hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(changes, (QList<std::pair<int, bool>>{{6, false}, {6, true}}));
    EXPECT_TRUE(QFileInfo(sim.linkPath(6)).isSymLink());
}

} // namespace
} // namespace halvex
