// SPDX-License-Identifier: GPL-3.0-or-later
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

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Windows1252, RoundTripsTheCodePage) {
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.push_back(char(b));
    const QString text = DecodeWindows1252(all);
    EXPECT_EQ(text[0x80 - 1], QChar(0x20AC)); // euro sign
    EXPECT_EQ(text[0xE9 - 1], QChar(0xE9));   // e acute
    EXPECT_EQ(EncodeWindows1252(text), all);
    EXPECT_EQ(EncodeWindows1252(u"\u4E2D"), "?");
}

TEST(TextFile, WritesCrLfLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_EQ(WriteTextLines(path, {"one", QString::fromUtf8("caf\u00e9"), ""}), FileError::None);
    EXPECT_EQ(ReadBytes(path), QByteArray("one\r\ncaf\xE9\r\n\r\n"));
    EXPECT_EQ(ReadTextLines(path).lines, QStringList({"one", QString::fromUtf8("caf\u00e9"), ""}));

    EXPECT_EQ(ReadTextLines(dir.filePath("none.txt")).error, FileError::Missing);
    EXPECT_EQ(WriteTextLines(dir.filePath("no/such/folder.txt"), {"x"}), FileError::Unwritable);
}

// A file that holds a CR LF anywhere ends its lines there only; a file without one ends them at LF.
TEST(TextFile, SplitsAtCrLfOnlyWhenTheFileHoldsOne) {
    struct Case {
        const char* content;
        QStringList lines;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}}, {"a\nb\r\nc", {"a\nb", "c"}}, // a lone LF is part of its line
        {"a\rb\r\n\r\n", {"a\rb", ""}},                                   // so is a lone CR
        {"a\nb\nc\n", {"a", "b", "c"}},                                   // a Linux editor's file
        {"a\rb\nc", {"a\rb", "c"}}, // no CR LF at all: LF ends lines, a CR stays
        {"no line end", {"no line end"}},   {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(QString::fromLatin1(c.content)), c.lines) << c.content;
}

// An appended line starts a line of its own, with the line ends the file already uses.
TEST(TextFile, AppendEndsTheLastLineFirst) {
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    const QByteArray longFirstLine = QByteArray(65535, 'x') + "\r\n"; // its CR LF spans two reads
    const Case cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\nd\r\n"},
        {"a\r\nb", "a\r\nb\r\nd\r\n"},
        {"a\r\nb\r", "a\r\nb\r\nd\r\n"},     // a CR LF cut after its CR
        {"a\r\nb\nc", "a\r\nb\nc\r\nd\r\n"}, // the lone LF is data: the last line is not ended
        {"a\r\nb\n", "a\r\nb\n\r\nd\r\n"},
        {"only", "only\r\nd\r\n"},
        {"a\nb", "a\nb\nd\n"}, // LF only: one CR LF would join every earlier line into one
        {"a\nb\n", "a\nb\nd\n"},
        {longFirstLine + "last", longFirstLine + "last\r\nd\r\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("custom.csv");
    for (const Case& c : cases) {
        WriteBytes(path, c.before);
        ASSERT_EQ(AppendTextLines(path, {"d"}), FileError::None);
        EXPECT_EQ(ReadBytes(path), c.after) << c.before.right(20).toStdString();
    }
    QFile::remove(path);
    ASSERT_EQ(AppendTextLines(path, {"d", "e"}), FileError::None);
    EXPECT_EQ(ReadBytes(path), QByteArray("d\r\ne\r\n"));
}

TEST(TextFile, RewriteReplacesTheWholeFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ChannelData.txt");
    ASSERT_EQ(WriteTextLines(path, {"a long first version", "with two lines"}), FileError::None);
    ASSERT_EQ(WriteTextLines(path, {"short"}), FileError::None);
    EXPECT_EQ(ReadBytes(path), QByteArray("short\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"ChannelData.txt"}));
}

TEST(FindFileNoCase, FindsAFileWhateverItsLetterCase) {
    QTemporaryDir dir;
    WriteBytes(dir.filePath("Frequencies.csv"), "x");
    EXPECT_EQ(FindFileNoCase(dir.path(), "frequencies.csv"), dir.filePath("Frequencies.csv"));
    EXPECT_EQ(FindFileNoCase(dir.path(), "FREQUENCIES.CSV"), dir.filePath("Frequencies.csv"));
    EXPECT_EQ(FindFileNoCase(dir.path(), "custom.csv"), dir.filePath("custom.csv"));
}

} // namespace
} // namespace halvex
