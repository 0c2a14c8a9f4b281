// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ConfigurationFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace halvex {
namespace {

// Checks the text form of a Configuration in both directions: which records a write puts in the
// file and in what order, which values a read takes over, and that a written configuration comes
// back. The round trip goes through a temporary folder, while the table of odd contents hands its
// text straight to ReadConfigurationText. Reading lays the file over values it is given, so what a
// test expects depends on the configuration the read started from.
TEST(Configuration, WritesFortyRecordsInTheirOrder) {
    QTemporaryDir dir;
    Configuration c;
    c.versionNumber = "1.24a 19200 baud";
    c.fileDateTime = "22.12.2026 13:00:00";
    c.categoryBoxes.fill(1);
    c.options.gate4Hz = 1;
    c.options.waveform = Waveform::Square;
    c.languageOption = 4;
    c.options.repeatEachFrequency = "1";
    c.refreshRate = "8";
    c.options.applyPattern = 5;
    ASSERT_EQ(WriteConfiguration(dir.path(), c), FileError::None);
    QFile f(dir.filePath("HalvexConfig.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line, so the strings below
    // also check the CR LF line ends.
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 41); // 40 lines and the empty rest after the last line end
    EXPECT_EQ(lines[0], "\"VersionNumber=1.24a 19200 baud\"\r");
    EXPECT_EQ(lines[1], "\"FileDateTime=22.12.2026 13:00:00\"\r");
    EXPECT_EQ(lines[2], "\"Check1=1\"\r");
    EXPECT_EQ(lines[13], "\"Check13=0\"\r");
    // Check6 holds gate4Hz, not a category box, so the boxes skip that number: Check2 is
    // categoryBoxes[1], but Check7 is categoryBoxes[5].
    EXPECT_EQ(lines[7], "\"Check6=1\"\r");
    EXPECT_EQ(lines[14], "\"Option1=True\"\r");
    EXPECT_EQ(lines[15], "\"Option2=False\"\r");
    // languageOption is the number in the record's key: 4 selects Option4, found at index 13 + 4 =
    // 17.
    EXPECT_EQ(lines[17], "\"Option4=True\"\r");
    EXPECT_EQ(lines[31], "\"Option18=False\"\r");
    EXPECT_EQ(lines[36], "\"Text8=8\"\r");
    EXPECT_EQ(lines[39], "\"Combo2=5\"\r");

    // An unset date drops its record, 40 becoming 39, instead of writing an empty value.
    c.fileDateTime.reset();
    EXPECT_EQ(ConfigurationRecords(c).size(), 39u);
}

// The file read over other values: what it holds replaces them, a record it lacks leaves its member, and a
// value its control would refuse changes nothing.
TEST(Configuration, ReadsOnlyWhatItsControlsAccept) {
    struct Case {
        const char* content;
        std::function<void(Configuration&)> change; // what the file changes in the start values
    };
    // A box takes 2 but refuses 5, which leaves it at 1, while "ticked" is no number and counts as
    // 0. Keys and the word True must match in case.
    const Case cases[] = {
        {"\"Text3=0\"", [](Configuration& c) { c.options.repeatEachSet = "0"; }},
        {"\"Check2=ticked\"", [](Configuration& c) { c.categoryBoxes[1] = 0; }},
        {"\"Check10=2\"", [](Configuration& c) { c.categoryBoxes[8] = 2; }},
        {"\"Check6=0\"\r\n\"Check7=0\"",
         [](Configuration& c) { c.options.gate4Hz = 0, c.categoryBoxes[5] = 0; }},
        {"\"Check5=5\"", [](Configuration&) {}},
        {"\"check1=0\"\r\n\"Option2=true\"", [](Configuration&) {}},
        {"\"Option1=False\"\r\n\"Option2=False\"\r\n\"Option3=False\"",
         [](Configuration& c) { c.options.waveform = Waveform::None; }},
        {"\"Option2=False\"", [](Configuration&) {}}, // a button that is not selected stays clear
        {"\"Option3=True\"", [](Configuration& c) { c.options.waveform = Waveform::Triangle; }},
        {"\"Option6=False\"", [](Configuration&) {}}, // False never clears a language button
        {"\"Option18=True\"", [](Configuration& c) { c.languageOption = 18; }},
        {"Text5=2,3", [](Configuration& c) { c.generatorCount = "2"; }},
        {"\"Text8=9\"", [](Configuration& c) { c.refreshRate = "9"; }},
        {"\"Text14=2\"5\"", [](Configuration& c) { c.options.multiplier = "2"; }},
        {"\"Combo2=27\"", [](Configuration& c) { c.options.applyPattern = 27; }},
        {"\"VersionNumber=9\"\r\n\"FileDateTime=x\"", [](Configuration&) {}},
    };
    Configuration start;
    start.categoryBoxes.fill(1);
    start.options.gate4Hz = 1;
    start.languageOption = 5;
    for (const Case& c : cases) {
        Configuration read = start;
        ReadConfigurationText(QString::fromLatin1(c.content), read);
        Configuration expected = start;
        c.change(expected);
        // Comparing whole configurations also catches a record that changes a member it should not
        // touch.
        EXPECT_EQ(read, expected) << c.content;
    }

    QTemporaryDir dir;
    // A folder without the file gives no result, not the start values.
    EXPECT_FALSE(ReadConfiguration(dir.path(), start));
}

TEST(Configuration, ReadsBackWhatItWrote) {
    QTemporaryDir dir;
    Configuration c;
    c.versionNumber = "1.24a 19200 baud";
    c.categoryBoxes = {1, 0, 2, 0, 1, 0, 0, 1, 0, 1};
    c.options = {"14", "2", "3", "4", 2, "11", 5, Waveform::None, 1};
    c.languageOption = 9;
    c.generatorCount = "5";
    c.refreshRate = "8";
    ASSERT_EQ(WriteConfiguration(dir.path(), c), FileError::None);
    // Reading over a default Configuration makes a lost record show up as a default value.
    const auto read = ReadConfiguration(dir.path(), Configuration());
    ASSERT_TRUE(read);
    Configuration expected = c;
    expected.versionNumber.clear(); // written for the reader of the file, not read back
    EXPECT_EQ(*read, expected);
}

} // namespace
} // namespace halvex
