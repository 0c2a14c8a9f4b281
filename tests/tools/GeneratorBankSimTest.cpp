#include "GeneratorBankSim.h"
#include "CommandReader.h"
#include "CoreApplication.h"
#include "PortList.h"

#include "support/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace halvex {
namespace {

TEST(PortList, ReadsNumbersAndRanges) {
    EXPECT_EQ(ParsePortList(u"1-8"), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ParsePortList(u"1,3,5-7"), (QList<int>{1, 3, 5, 6, 7}));
    EXPECT_EQ(ParsePortList(u" 9 , 2,2, 126-127"), (QList<int>{2, 9, 126, 127}));
    for (const char16_t* bad : {u"", u"0", u"128", u"3-1", u"a", u"1-", u"-4", u"1,,2", u"1-2-3", u"1.5"})
        EXPECT_FALSE(ParsePortList(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

TEST(CommandReader, TakesOnlyWellFormedCommands) {
    struct Case {
        const char* line;
        bool good;
    };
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
    EXPECT_EQ(ReadCommandLine("bf000012346").frequencyHz, 123.46);
    EXPECT_EQ(ReadCommandLine("bd50").value, 50);
}

TEST(BankLog, WritesOneLineAReceivedCommand) {
    EXPECT_EQ(GeneratorBankSim::LogLine({12345, 3, "bf000100000", LineVerdict::Good, false}),
              "12.345 3 bf000100000");
    EXPECT_EQ(GeneratorBankSim::LogLine({7, 127, "bw9", LineVerdict::Malformed, false}), "0.007 127 ? bw9");
    EXPECT_EQ(GeneratorBankSim::LogLine({1000, 1, "bd50", LineVerdict::WrongSettings, false}),
              "1.000 1 ! bd50");
    EXPECT_EQ(GeneratorBankSim::LogLine({0, 2, QByteArray("a\\\r\0\xff", 5), LineVerdict::Malformed, true}),
              "0.000 2 ? a\\\\\\x0D\\x00\\xFF\\...");
}

// A peer of the bank's terminal as a plain program would be one.
int OpenPeer(const QString& path, speed_t speed) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return fd;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, speed);
    ::tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

void Send(int fd, const QByteArray& bytes) {
    ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
}

class Bank : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureCoreApplication(); }
    void SetUp() override { ASSERT_TRUE(sim.open({4, 6})); }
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
    Send(fd, QByteArray("\0\x01\xfe\n", 4));
    Send(fd, QByteArray(5000, 'x') + "\nbd20\n"); // a runaway line is cut, the next one counts again
    ::close(fd);
    // The program closing and reopening its port finds the terminal as it was.
    fd = OpenPeer(sim.terminalPath(4), B19200);
    ASSERT_GE(fd, 0);
    Send(fd, "bf000000783\n");
    ::close(fd);
    ASSERT_TRUE(sim.waitForLines(4, 5, 5000));
    const QByteArrayList logged = Logged(4);
    ASSERT_EQ(logged.size(), 5);
    EXPECT_EQ(logged[0], "4 bw1");
    EXPECT_EQ(logged[1], "4 ? \\x00\\x01\\xFE");
    EXPECT_EQ(logged[2], "4 ? " + QByteArray(GeneratorBankSim::LineCap, 'x') + "\\...");
    EXPECT_EQ(logged[3], "4 bd20");
    EXPECT_EQ(logged[4], "4 bf000000783");
    const SimGenerator g = sim.generator(4);
    EXPECT_EQ(g.waveform, 1);
    EXPECT_EQ(g.dutyCycle, 20);
    EXPECT_EQ(g.frequencyHz, 7.83);
    EXPECT_EQ(g.commands, 5);
    EXPECT_EQ(g.rejected, 2);
    EXPECT_EQ(sim.lineCount(6), 0);
}

TEST_F(Bank, MarksLinesSentAtOtherLineSettings) {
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
    const int fd = OpenPeer(path, B19200);
    ASSERT_GE(fd, 0);
    sim.unplug(4);
    EXPECT_EQ(::write(fd, "bw1\n", 4), -1);
    EXPECT_EQ(errno, EIO);
    ::close(fd);
    EXPECT_TRUE(sim.generator(4).unplugged);
}

TEST_F(Bank, MapsItsPortsAndKeepsTheOtherLines) {
    QTemporaryDir dir;
    const QString file = dir.filePath("SerialPorts.txt");
    ASSERT_EQ(WriteTextLines(file, {QStringLiteral("# adapters"), QStringLiteral("4=/dev/old|Old"),
                                    QStringLiteral("9=/dev/ttyS0")}),
              FileError::None);
    ASSERT_TRUE(sim.writePortMap(dir.path()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray name = GeneratorBankSim::DeviceName;
    EXPECT_EQ(f.readAll(), "# adapters\r\n9=/dev/ttyS0\r\n4=" + sim.terminalPath(4).toLatin1() + "|" + name +
                               "\r\n6=" + sim.terminalPath(6).toLatin1() + "|" + name + "\r\n");
    f.close();

    ASSERT_TRUE(sim.removePortMap());
    EXPECT_EQ(ReadTextLines(file).lines,
              (QStringList{QStringLiteral("# adapters"), QStringLiteral("9=/dev/ttyS0")}));
}

} // namespace
} // namespace halvex
