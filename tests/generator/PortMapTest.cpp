// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/PortMap.h"
#include "generator/LineSettings.h"
#include "generator/QtSerialPort.h"

#include "support/TextFile.h"

#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Checks how a port number is turned into a device path and name, and how line settings read as
// text. Lines are parsed directly, then loaded from a file in a temporary folder, and then loaded
// through a call that keeps its map for as long as nothing changed. That kept map outlives the
// call, so the test of it runs as one sequence in which each step builds on the files and times
// left by the step before. The last tests cover which entries have a device name and the order of
// the fields in the settings text.
TEST(PortMap, ReadsTheLinesThatFitAndIgnoresTheRest) {
    // Blanks around the number, path and name are dropped, and only the first "|" separates, so
    // "127=COM9|a|b" has the name "a|b". "010" is read as decimal 10, not octal 8, while a signed
    // number is refused.
    const PortMap map = PortMap::Parse({
        QStringLiteral("# 1=/dev/commented"),
        QString(),
        QStringLiteral("   "),
        QStringLiteral("0=/dev/zero-port"),
        QStringLiteral("128=/dev/too-high"),
        QStringLiteral("x=/dev/not-a-number"),
        QStringLiteral("+4=/dev/signed"),
        QStringLiteral("5"),
        QStringLiteral("6="),
        QStringLiteral("7=|Name without a path"),
        QStringLiteral("2=/dev/first"),
        QStringLiteral(" 2 =  /dev/second  "),
        QStringLiteral("3=/dev/pts/4 |  Prolific USB-to-Serial Comm Port (simulated)  "),
        QStringLiteral("8=/dev/ttyS1|"),
        QStringLiteral("127=COM9|a|b"),
        QStringLiteral("010=/dev/ten"),
    });
    struct Case {
        int port;
        const char* path;
        const char* name;
        bool mapped;
    };
    // A port without a usable line falls back to the USB device one below its number: port 1 gives
    // /dev/ttyUSB0 and port 4 gives /dev/ttyUSB3. Such an entry is not marked as mapped.
    const Case cases[] = {
        {1, "/dev/ttyUSB0", "", false},
        {2, "/dev/second", "", true}, // a later line wins
        {3, "/dev/pts/4", "Prolific USB-to-Serial Comm Port (simulated)", true},
        {4, "/dev/ttyUSB3", "", false},
        {5, "/dev/ttyUSB4", "", false},
        {6, "/dev/ttyUSB5", "", false},
        {7, "/dev/ttyUSB6", "", false},
        {8, "/dev/ttyS1", "", true},
        {10, "/dev/ten", "", true},
        {127, "COM9", "a|b", true},
    };
    for (const Case& c : cases) {
        const PortMapEntry e = map.entry(c.port);
        EXPECT_EQ(e.path, QString::fromLatin1(c.path)) << "port " << c.port;
        EXPECT_EQ(e.deviceName, QString::fromLatin1(c.name)) << "port " << c.port;
        EXPECT_EQ(e.mapped, c.mapped) << "port " << c.port;
    }
    // Outside 1 to 127 there is no fallback either, and the lines for 0 and 128 must not have been
    // taken in.
    EXPECT_TRUE(map.entry(0).path.isEmpty());
    EXPECT_TRUE(map.entry(128).path.isEmpty());
}

TEST(PortMap, FindsTheFileWhateverItsLetterCase) {
    QTemporaryDir dir;
    ASSERT_EQ(WriteTextLines(dir.filePath("serialports.TXT"), {QStringLiteral("9=/dev/pts/7|Sim")}),
              FileError::None);
    EXPECT_EQ(PortMap::Load(dir.path()).entry(9).path, "/dev/pts/7");
    QTemporaryDir empty;
    // A folder without the file still gives a usable map, with the fallback path for every port
    // asked.
    EXPECT_EQ(PortMap::Load(empty.path()).entry(9).path, "/dev/ttyUSB8");
}

// Sets a file's or folder's modification time `secondsAgo` seconds back.
void Age(const QString& path, int secondsAgo) {
    // The first element is the access time and the second the modification time, both in whole
    // seconds.
    const timespec times[2] = {{time(nullptr) - secondsAgo, 0}, {time(nullptr) - secondsAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// The map kept between port selections is read again whenever the folder or its file changed: each
// change below is made to a file and folder an hour old, with the times a change gives them.
TEST(PortMap, AKeptMapIsReadAgainWhenTheFolderOrTheFileChanged) {
    QTemporaryDir dir;
    const QString file = dir.filePath("SerialPorts.txt");
    // A failed ASSERT in here leaves only the lambda, not the test that called it.
    const auto write = [&](const char* line) {
        ASSERT_EQ(WriteTextLines(file, {QString::fromLatin1(line)}), FileError::None);
    };
    // The order matters: each change starts from the previous state, such as the file made again
    // after its removal. The folder's age falls from 3600 to 3000, 2400 and 1800 seconds so that
    // its time differs at each of those steps.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* port9;
    } cases[] = {
        {"written over in place, same size",
         [&] {
             // ReadWrite does not cut the file off, so overwriting one byte keeps its size.
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // In "9=/dev/pts/7" the last digit is at offset 11, counted from 0.
             f.seek(11);
             f.write("8");
             // Closing flushes the byte. Were it written after the ageing below, the file's time
             // would jump to now.
             f.close();
             Age(file, 3000);
         },
         "/dev/pts/8"},
        {"copied back with the time it had, another length",
         [&] {
             // The times are taken before the write and put back after it, to the nanosecond. The
             // file's modification time then gives no hint, but the text is one character longer.
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
             write("9=/dev/pts/10");
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
         },
         "/dev/pts/10"},
        {"replaced by a file renamed into place",
         [&] {
             write("9=/dev/pts/5");
             Age(file, 3600);
             // The folder is aged last, because adding or renaming an entry in it sets its time
             // anew.
             Age(dir.path(), 3000);
         },
         "/dev/pts/5"},
        {"removed",
         [&] {
             QFile::remove(file);
             Age(dir.path(), 2400);
         },
         "/dev/ttyUSB8"},
        {"made again under another letter case",
         [&] {
             // The file is now known under another spelling, so the name used before no longer
             // finds it where letter case counts.
             ASSERT_EQ(WriteTextLines(dir.filePath("serialports.TXT"), {QStringLiteral("9=/dev/pts/4")}),
                       FileError::None);
             Age(dir.filePath("serialports.TXT"), 3600);
             Age(dir.path(), 1800);
         },
         "/dev/pts/4"},
        {"written over twice within the file system's time step",
         [&] {
             const QString now = dir.filePath("serialports.TXT");
             Age(now, 1);
             // This load puts the map of a file changed one second ago into store, which the
             // rewrite below then has to overcome.
             ASSERT_EQ(PortMap::LoadUnlessUnchanged(dir.path()).entry(9).path, "/dev/pts/4");
             QFile f(now);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(11);
             f.write("3");
             f.close();
             // The size is the same and, unless the clock has passed a second, so is the
             // modification time. For a file this recent, equal times do not prove equal contents.
             Age(now, 1);
         },
         "/dev/pts/3"},
    };
    write("9=/dev/pts/7");
    Age(file, 3600);
    Age(dir.path(), 3600);
    // The first load reads the file while everything is an hour old, giving the later steps a kept
    // map to make stale.
    EXPECT_EQ(PortMap::LoadUnlessUnchanged(dir.path()).entry(9).path, "/dev/pts/7");
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(PortMap::LoadUnlessUnchanged(dir.path()).entry(9).path, c.port9) << c.what;
        // The second call, with nothing changed between, must give the new map too and not fall
        // back to an older one.
        EXPECT_EQ(PortMap::LoadUnlessUnchanged(dir.path()).entry(9).path, c.port9) << c.what;
    }
    QTemporaryDir other;
    // The kept map belongs to one folder: here /dev/pts/3 from the last step would be wrong.
    EXPECT_EQ(PortMap::LoadUnlessUnchanged(other.path()).entry(9).path, "/dev/ttyUSB8") << "another folder";
}

// The name of a port decides whether discovery takes it for a generator.
TEST(PortMap, NamesOnlyADeviceThatIsThere) {
    // A mapped name counts while its device exists; a stale mapping names nothing.
    EXPECT_EQ(SerialDeviceName({QStringLiteral("/dev/null"), QStringLiteral("Named"), true}), "Named");
    EXPECT_EQ(SerialDeviceName({QStringLiteral("/dev/no-such-tty"), QStringLiteral("Named"), true}), "");
    // Without a mapped name only a serial device the system knows has a name.
    EXPECT_EQ(SerialDeviceName({QStringLiteral("/dev/null"), QString(), true}), "");
    EXPECT_EQ(SerialDeviceName({QStringLiteral("/dev/no-such-tty"), QString(), true}), "");
    EXPECT_EQ(SerialDeviceName({}), "");
}

TEST(LineSettings, TextNamesSpeedParityDataAndStopBits) {
    EXPECT_EQ(LineSettingsText({}), "19200,n,8,1");
    // The text puts parity before the data bits, while the struct has them the other way round:
    // {9600, 7, Even, OneAndHalf} reads "9600,e,7,1.5".
    EXPECT_EQ(LineSettingsText({9600, 7, LineSettings::Parity::Even, LineSettings::StopBits::OneAndHalf}),
              "9600,e,7,1.5");
    EXPECT_EQ(LineSettingsText({300, 5, LineSettings::Parity::Space, LineSettings::StopBits::Two}),
              "300,s,5,2");
}

} // namespace
} // namespace halvex
