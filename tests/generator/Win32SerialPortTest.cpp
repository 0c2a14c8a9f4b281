// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows serial port. The first tests need nothing but the program; the others write to COM ports
// that WineComPorts.py puts on pseudo-terminals and read back what arrived there.
#include "generator/Win32SerialPort.h"
#include "CoreApplication.h"
#include "RunEventsUntil.h"
#include "generator/GeneratorModel.h"
#include "generator/PortMap.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <windows.h>

namespace halvex {
namespace {

// Tests the Windows serial port on two levels. Tables of names, hardware ids and device lists
// check the lookups alone, and a fixture then opens real COM ports and compares what was written
// with what came out at the far end. Test and far end talk through one folder: received lines are
// read from its files, and a request such as an unplug is a file that the far end answers with
// another. Without that folder the fixture's tests are skipped. Lines pile up in the received
// files, so waits count the total for a port, not the lines of one test.
const QString Prolific = QStringLiteral("Prolific USB-to-Serial Comm Port");

TEST(Win32Ports, EverySpellingOfAPortIsOneName) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"COM3", "COM3"},          {"com3", "COM3"},   {"\\\\.\\COM12", "COM12"},
        {"\\\\.\\com12", "COM12"}, {" COM5 ", "COM5"}, {"CNCA0", "CNCA0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Win32PortName(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
    EXPECT_EQ(PortMap::DefaultPath(1), "COM1");
    EXPECT_EQ(PortMap::DefaultPath(127), "COM127");
}

// The vendor is the four hex digits after VID_, in either case of letters, wherever VID_ stands in
// the id. Fewer than four give no vendor, not a smaller number: VID_06&PID_2303 must not read as
// 0x06, nor may the search run past the end of VID_067.
TEST(Win32Ports, TheVendorComesFromTheHardwareId) {
    const struct {
        const char* id;
        std::optional<quint16> vendor;
    } cases[] = {
        {"USB\\VID_067B&PID_2303&REV_0300", 0x067B},
        {"FTDIBUS\\COMPORT&VID_0403&PID_6001", 0x0403},
        {"usb\\vid_10c4&pid_ea60", 0x10C4},
        {"ACPI\\PNP0501", std::nullopt},
        {"USB\\VID_06&PID_2303", std::nullopt},
        {"USB\\VID_", std::nullopt},
        {"USB\\VID_067", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsbVendorOfHardwareId(QString::fromLatin1(c.id)), c.vendor) << c.id;
}

// The cases fix the order in which a name is chosen. A mapped name comes first, but only while the
// port is listed or dosName is true. Next comes the generator model's name for a known vendor,
// then the friendly name, the description and the maker, each used when those before it are empty.
// COM5 has no friendly name and so becomes "Communications Port"; COM6 has only its maker left.
TEST(Win32Ports, APortIsNamedAsTheDeviceManagerListsIt) {
    const QList<Win32PortDevice> devices = {
        {"COM3", Prolific + " (COM3)", Prolific, "Prolific", quint16(0x067B)},
        {"COM4", "USB Serial Device (COM4)", "USB Serial Device", "Microsoft", quint16(0x1234)},
        {"COM5", "", "Communications Port", "(Standard port types)", std::nullopt},
        {"COM6", "", "", "Some Maker", std::nullopt},
        {"com8", "Lower Case (com8)", "", "", std::nullopt},
    };
    const struct {
        const char* path;
        const char* mappedName;
        bool dosName;
        QString name;
    } cases[] = {
        {"COM3", "", false, Prolific}, // the generator model's name for the vendor
        {"\\\\.\\com3", "", false, Prolific},
        {"COM4", "", false, "USB Serial Device (COM4)"},
        {"COM5", "", false, "Communications Port"},
        {"COM6", "", false, "Some Maker"},
        {"COM8", "", false, "Lower Case (com8)"},
        {"COM7", "", true, ""}, // not listed: no device the program knows
        {"COM4", "Mapped", false, "Mapped"},
        {"COM7", "Mapped", true, "Mapped"},
        {"COM7", "Mapped", false, ""}, // the mapped port has gone
    };
    for (const auto& c : cases) {
        const PortMapEntry entry{QString::fromLatin1(c.path), QString::fromLatin1(c.mappedName), true};
        EXPECT_EQ(Win32DeviceName(entry, devices, c.dosName), c.name) << c.path << " " << c.mappedName;
    }
    // An entry without a path has no name, even when dosName is true.
    EXPECT_EQ(Win32DeviceName({}, devices, true), "");
}

TEST(Win32Ports, APortAnotherProgramHasOpenIsHeldElsewhere) {
    EXPECT_TRUE(Win32HeldElsewhere(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Win32HeldElsewhere(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(Win32HeldElsewhere(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Win32HeldElsewhere(ERROR_PATH_NOT_FOUND));

    // This relies on the machine having no COM99. The failed open must count as one failure and
    // name the port in its text, yet not claim that another program holds it.
    Win32SerialPort port(PortMap::Parse({QStringLiteral("9=COM99")}));
    port.setPortNumber(9);
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.heldElsewhere());
    EXPECT_TRUE(port.errorText().contains("COM99")) << port.errorText().toStdString();
    EXPECT_EQ(port.failureCount(), 1);
    EXPECT_TRUE(port.heldDevice().isEmpty());
}

// Ports 1, 2 and 12 are Prolific adapters, port 3 an adapter of a vendor no generator model knows.
class Win32SerialPortOnCom : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureCoreApplication(); }

    void SetUp() override {
        folder = qEnvironmentVariable("HALVEX_TEST_PORTS");
        // A skip in SetUp also keeps the test body from running, so the bodies can count on a
        // folder being set.
        if (folder.isEmpty())
            GTEST_SKIP() << "needs the COM ports of WineComPorts.py (HALVEX_TEST_PORTS)";
    }

    std::unique_ptr<Win32SerialPort> Open(int number, const LineSettings& settings = {}) {
        auto port = std::make_unique<Win32SerialPort>(PortMap());
        port->setPortNumber(number);
        port->setLineSettings(settings);
        // ASSERT cannot be used in a function that returns a value. A failed open is therefore
        // recorded and the test carries on with a closed port.
        EXPECT_TRUE(port->open()) << port->errorText().toStdString();
        return port;
    }

    QByteArrayList Received(int number) const {
        QFile f(QDir(folder).filePath(QStringLiteral("received-%1").arg(number)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // After a split at LF the last piece is either empty or a line still arriving: "bw0\nbw"
        // gives "bw0" and "bw". Dropping it leaves whole lines only. An empty file still splits
        // into one empty piece, so there is always something to remove.
        QByteArrayList lines = f.readAll().split('\n');
        lines.removeLast();
        return lines;
    }

    bool WaitForLines(int number, qsizetype count) const {
        // The count is the total in the file. A test that waits for a second line has to ask for
        // 2, not for 1 more.
        return test::RunEventsUntil([&] { return Received(number).size() >= count; }, 20000);
    }

    // Asks the other side to pull, plug in, stall or resume a port, and waits until it has.
    void Ask(const char* verb, int number) const {
        // Asking to unplug port 1 creates the empty file unplug-1 and waits for unplug-1.done.
        const QString name =
            QDir(folder).filePath(QStringLiteral("%1-%2").arg(QLatin1String(verb)).arg(number));
        QFile request(name);
        ASSERT_TRUE(request.open(QIODevice::WriteOnly));
        request.close();
        ASSERT_TRUE(test::RunEventsUntil([&] { return QFile::exists(name + ".done"); }, 20000)) << verb;
        // An answer left lying would make the next request of the same name look finished at once.
        // A failed ASSERT above leaves only this function; the calling test goes on.
        QFile::remove(name + ".done");
    }

    QString folder;
};

TEST_F(Win32SerialPortOnCom, CommandsArriveInOrderAt19200EightNOne) {
    // COM12: a port above COM9, which only the \\.\ form of the name opens.
    auto port = Open(12, DdsGeneratorModel().lineSettings());
    const QByteArrayList sent = {"bf000100000", "bw2", "bd50", "bf000000000"};
    for (const QByteArray& line : sent) {
        port->resetBeforeWrite();
        EXPECT_TRUE(port->write(line + '\n')) << port->errorText().toStdString();
    }
    ASSERT_TRUE(WaitForLines(12, sent.size()));
    // Received lines come without their LF, so they compare directly with the list sent. The match
    // is exact, so nothing else may have reached COM12 before.
    EXPECT_EQ(Received(12), sent);
    EXPECT_EQ(port->failureCount(), 0);
}

TEST_F(Win32SerialPortOnCom, TheLineTakesTheSettingsItIsGivenAlsoWhenOpen) {
    LineSettings slow;
    slow.baudRate = 9600;
    auto port = Open(2, slow);
    EXPECT_TRUE(port->write("bw0\n"));
    // The first line has to be through before the settings change, or its last bytes could go out
    // at the new speed.
    ASSERT_TRUE(WaitForLines(2, 1));
    port->setLineSettings(LineSettings{});
    EXPECT_TRUE(port->write("bw1\n"));
    ASSERT_TRUE(WaitForLines(2, 2));
    // The far end puts "! " before a line that came at other settings than it expects. The 9600
    // baud line carries the mark, and the one sent after the change on the open port does not.
    EXPECT_EQ(Received(2), (QByteArrayList{"! bw0", "bw1"}));
}

TEST_F(Win32SerialPortOnCom, EachListedPortHasItsDeviceManagerName) {
    Win32SerialPort port{PortMap()};
    const struct {
        int number;
        QString name;
    } cases[] = {{1, Prolific}, {12, Prolific}, {3, "USB Serial Device (COM3)"}, {7, ""}};
    for (const auto& c : cases) {
        port.setPortNumber(c.number);
        EXPECT_EQ(port.description(), c.name) << "COM" << c.number;
    }
    // A SerialPorts.txt line may give a port another name and another COM port.
    Win32SerialPort mapped(PortMap::Parse({QStringLiteral("5=\\\\.\\com12|Mapped name")}));
    mapped.setPortNumber(5);
    EXPECT_EQ(mapped.description(), "Mapped name");
    ASSERT_TRUE(mapped.open()) << mapped.errorText().toStdString();
    EXPECT_TRUE(mapped.write("bd7\n"));
    ASSERT_TRUE(WaitForLines(12, 1));
    EXPECT_EQ(Received(12).last(), "bd7");
}

TEST_F(Win32SerialPortOnCom, TwoNamesOfOnePortAreOneDevice) {
    Win32SerialPort a(PortMap::Parse(
        {QStringLiteral("4=COM1"), QStringLiteral("5=\\\\.\\com1"), QStringLiteral("6=COM2")}));
    a.setPortNumber(4);
    // The identity is asked for while the port is closed, so it has to come from the name alone.
    // heldDevice, by contrast, stays empty until open succeeds.
    const QString first = a.deviceIdentity();
    a.setPortNumber(5);
    EXPECT_EQ(a.deviceIdentity(), first);
    a.setPortNumber(6);
    EXPECT_NE(a.deviceIdentity(), first);
    a.setPortNumber(4);
    EXPECT_TRUE(a.heldDevice().isEmpty());
    ASSERT_TRUE(a.open());
    EXPECT_EQ(a.heldDevice(), first);
}

TEST_F(Win32SerialPortOnCom, APulledAdapterIsSeenAndOpensAgainWhenBack) {
    auto port = Open(1);
    EXPECT_FALSE(port->hungUp());
    EXPECT_TRUE(port->write("bf000000100\n"));
    ASSERT_TRUE(WaitForLines(1, 1));

    Ask("unplug", 1);
    EXPECT_TRUE(port->hungUp());
    // Asking hungUp comes first here; once it has seen the loss, the port counts as closed.
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(port->hungUp()) << "stays gone until opened again";
    port->resetBeforeWrite();
    EXPECT_FALSE(port->write("bf000000200\n"));
    EXPECT_TRUE(port->errorText().contains("gone")) << port->errorText().toStdString();
    EXPECT_FALSE(port->open()) << "no device behind the name";

    Ask("replug", 1);
    ASSERT_TRUE(port->open()) << port->errorText().toStdString();
    EXPECT_FALSE(port->hungUp());
    EXPECT_TRUE(port->write("bf000000300\n"));
    ASSERT_TRUE(WaitForLines(1, 2));
    // What the port got since this test's first line (an earlier test may have used COM1 before).
    const QByteArrayList got = Received(1);
    // Cutting at the first line of this test drops what came earlier. The refused bf000000200 must
    // not turn up after the adapter is back, so 100 is followed directly by 300.
    EXPECT_EQ(got.mid(got.indexOf("bf000000100")), (QByteArrayList{"bf000000100", "bf000000300"}));
}

TEST_F(Win32SerialPortOnCom, AWriteToAPulledAdapterClosesThePort) {
    auto port = Open(2);
    Ask("unplug", 2);
    port->resetBeforeWrite();
    EXPECT_FALSE(port->write("bw1\n"));
    // Nothing has called hungUp since the unplug, so it is the write itself that must notice the
    // loss and close the port. Asking hungUp first would hide whether it did.
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(port->hungUp());
    // Puts COM2 back for tests that run later.
    Ask("replug", 2);
}

TEST_F(Win32SerialPortOnCom, ADeviceThatDoesNotDrainCannotGrowTheQueue) {
    auto port = Open(3);
    Ask("stall", 3);
    const QByteArray line = "bf000012345\n";
    int accepted = 0;
    bool refused = false;
    // The bound ends the loop if no write is ever refused; 100000 lines of 12 bytes would be
    // 1200000 bytes queued.
    while (!refused && accepted < 100000) {
        port->resetBeforeWrite();
        if (port->write(line))
            ++accepted;
        else
            refused = true;
    }
    ASSERT_TRUE(refused) << "every write was taken";
    EXPECT_TRUE(port->errorText().contains("wait")) << port->errorText().toStdString();
    EXPECT_LE(port->bytesWaiting(), Win32SerialPort::QueueLimit);
    // Together with the line above, this pins the refusal to the right moment: the queue is within
    // its limit, but one more line of 12 bytes would pass it. An earlier refusal fails here, a
    // later one fails above.
    EXPECT_GT(port->bytesWaiting() + line.size(), Win32SerialPort::QueueLimit);
    EXPECT_TRUE(port->isOpen()) << "a slow device is no pulled one";

    // What was taken arrives, once, in order; the refused write never does.
    Ask("resume", 3);
    ASSERT_TRUE(WaitForLines(3, accepted));
    // The condition is never true, so this runs for its full time and gives a surplus line the
    // chance to arrive before the count.
    test::RunEventsUntil([] { return false; }, 300);
    const QByteArrayList got = Received(3);
    EXPECT_EQ(got.size(), accepted);
    // Equal size and equal count together mean that each line received is whole and none is
    // foreign, as a line cut short would count in the size only.
    EXPECT_EQ(got.count("bf000012345"), accepted);
}

} // namespace
} // namespace halvex
