#include "support/TextFile.h"

#include <QDir>
#include <QFile>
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

TEST(TextFile, WritesCrLfAndReadsCrLfOrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_EQ(WriteTextLines(path, {"one", QString::fromUtf8("caf\u00e9"), ""}), FileError::None);
    EXPECT_EQ(ReadBytes(path), QByteArray("one\r\ncaf\xE9\r\n\r\n"));
    EXPECT_EQ(ReadTextLines(path).lines, QStringList({"one", QString::fromUtf8("caf\u00e9"), ""}));

    WriteBytes(path, "a\nb\r\nc");
    EXPECT_EQ(ReadTextLines(path).lines, QStringList({"a", "b", "c"}));

    ASSERT_EQ(AppendTextLines(path, {"d"}), FileError::None);
    EXPECT_EQ(ReadBytes(path), QByteArray("a\nb\r\ncd\r\n"));

    EXPECT_EQ(ReadTextLines(dir.filePath("none.txt")).error, FileError::Missing);
    EXPECT_EQ(WriteTextLines(dir.filePath("no/such/folder.txt"), {"x"}), FileError::Unwritable);
}

TEST(TextFile, RewriteReplacesTheWholeFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ChannelData.txt");
    ASSERT_EQ(WriteTextLines(path, {"a long first version", "with two lines"}), FileError::None);
    ASSERT_EQ(WriteTextLines(path, {"short"}), FileError::None);
    EXPECT_EQ(ReadBytes(path), QByteArray("short\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"ChannelData.txt"}));
}

TEST(FindFileNoCase, FindsAFileWhateverItsLetterCase) {
    QTemporaryDir dir;
    WriteBytes(dir.filePath("Frequencies.csv"), "x");
    EXPECT_EQ(FindFileNoCase(dir.path(), "frequencies.csv"), dir.filePath("Frequencies.csv"));
    EXPECT_EQ(FindFileNoCase(dir.path(), "FREQUENCIES.CSV"), dir.filePath("Frequencies.csv"));
    EXPECT_EQ(FindFileNoCase(dir.path(), "custom.csv"), dir.filePath("custom.csv"));
    WriteBytes(dir.filePath("frequencies.csv"), "y");
    EXPECT_EQ(FindFileNoCase(dir.path(), "frequencies.csv"), dir.filePath("frequencies.csv"));
}

} // namespace
} // namespace halvex
