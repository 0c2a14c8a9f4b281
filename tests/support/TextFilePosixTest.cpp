// SPDX-License-Identifier: GPL-3.0-or-later
// What the text files do with what a POSIX file system has and Windows has not: permission bits,
// symbolic links, names that differ in letter case alone.
#include "support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The rewritten file keeps its permissions, and a link to it stays a link.
TEST(TextFile, RewriteKeepsPermissionsAndLinks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ChannelData.txt");
    ASSERT_EQ(WriteTextLines(path, {"first"}), FileError::None);
    const auto mode =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.txt")));
    ASSERT_EQ(WriteTextLines(dir.filePath("link.txt"), {"through the link"}), FileError::None);
    EXPECT_EQ(ReadBytes(path), QByteArray("through the link\r\n"));
    EXPECT_EQ(QFile::permissions(path), mode);
    EXPECT_TRUE(QFileInfo(dir.filePath("link.txt")).isSymLink());
}

// Where two names differ in letter case alone, the exact one wins.
TEST(FindFileNoCase, AnExactMatchWins) {
    QTemporaryDir dir;
    for (const char* name : {"Frequencies.csv", "frequencies.csv"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FindFileNoCase(dir.path(), "frequencies.csv"), dir.filePath("frequencies.csv"));
    EXPECT_EQ(FindFileNoCase(dir.path(), "Frequencies.csv"), dir.filePath("Frequencies.csv"));
}

} // namespace
} // namespace halvex
