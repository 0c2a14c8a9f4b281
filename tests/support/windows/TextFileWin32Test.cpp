// SPDX-License-Identifier: GPL-3.0-or-later
// The rewrite and the append on Windows, where another program holding a file open can stop them.
#include "support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <windows.h>

namespace halvex {
namespace {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program with the file open, sharing it only as `share` allows (a spreadsheet holding the
// catalogue shares reading alone).
class HeldOpen {
public:
    HeldOpen(const QString& path, DWORD share)
        : file_(CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ, share,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
    }
    bool isOpen() const { return file_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE file_;
};

TEST(TextFileOnWindows, ARewriteReplacesTheFileOrLeavesItWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Frequencies.csv");
    ASSERT_EQ(WriteTextLines(path, {"old first", "old second"}), FileError::None);
    ASSERT_EQ(WriteTextLines(path, {"new"}), FileError::None);
    EXPECT_EQ(ReadBytes(path), QByteArray("new\r\n"));

    {
        // Held open without leave to replace it: the rewrite fails, says why, and changes nothing.
        const HeldOpen other(path, FILE_SHARE_READ);
        ASSERT_TRUE(other.isOpen());
        QString why;
        EXPECT_EQ(WriteTextLines(path, {"refused"}, &why), FileError::Unwritable);
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(ReadBytes(path), QByteArray("new\r\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Frequencies.csv"}))
            << "the new file beside it is removed";
    }
    // Once it is closed the rewrite goes through.
    EXPECT_EQ(WriteTextLines(path, {"newer"}), FileError::None);
    EXPECT_EQ(ReadBytes(path), QByteArray("newer\r\n"));
}

TEST(TextFileOnWindows, AnAppendAddsWholeLinesAndLetsReadersBe) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Email.log");
    ASSERT_EQ(AppendTextLines(path, {"a"}), FileError::None);
    {
        const HeldOpen reader(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(reader.isOpen());
        ASSERT_EQ(AppendTextLines(path, {"b", "c"}), FileError::None);
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("a\r\nb\r\nc\r\n"));
    {
        // A program holding the file without sharing its writing keeps it as it is.
        const HeldOpen other(path, FILE_SHARE_READ);
        ASSERT_TRUE(other.isOpen());
        QString why;
        EXPECT_EQ(AppendTextLines(path, {"d"}, &why), FileError::Unwritable);
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("a\r\nb\r\nc\r\n"));
}

// Run by the test TextFileOnWindowsWithAFullDisk, under a file size limit of HALVEX_FILE_SIZE_LIMIT bytes
// that Wine meets as a full disk: every write past it fails, the one that reaches it is short.
TEST(TextFileOnWindows, AFullDiskLeavesEveryFileWhole) {
    const qint64 limit = qEnvironmentVariableIntValue("HALVEX_FILE_SIZE_LIMIT");
    if (limit <= 0)
        GTEST_SKIP() << "run under a file size limit only (the test TextFileOnWindowsWithAFullDisk)";
    QTemporaryDir dir;
    // Lines of 100 bytes with their CR LF, enough of them to run well past the limit.
    const QStringList tooMany(int(limit / 100) * 2, QString(98, u'7'));

    const QString channels = dir.filePath("ChannelData.txt");
    ASSERT_EQ(WriteTextLines(channels, {"old first", "old second"}), FileError::None);
    QString why;
    EXPECT_EQ(WriteTextLines(channels, tooMany, &why), FileError::Unwritable);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(ReadBytes(channels), QByteArray("old first\r\nold second\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"ChannelData.txt"}))
        << "the new file beside it is removed";

    // The append that meets the limit takes its lines back: the file ends where it ended.
    const QString log = dir.filePath("Email.log");
    ASSERT_EQ(AppendTextLines(log, {"sent"}), FileError::None);
    EXPECT_EQ(AppendTextLines(log, tooMany, &why), FileError::Unwritable);
    EXPECT_EQ(ReadBytes(log), QByteArray("sent\r\n"));
    // Lines that fit are still appended.
    EXPECT_EQ(AppendTextLines(log, {"next"}), FileError::None);
    EXPECT_EQ(ReadBytes(log), QByteArray("sent\r\nnext\r\n"));
}

} // namespace
} // namespace halvex
