// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ConfigurationFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using Action = ControlSetting::Action;

TEST(Configuration, WritesFortyRecordsInTheirOrder) {
    QTemporaryDir dir;
    Configuration c;
    c.versionNumber = "1.24a 19200 baud";
    c.fileDateTime = "22.12.2026 13:00:00";
    c.checks.fill(1);
    c.options[0] = true;
    c.options[3] = true;
    c.repeatEachFrequency = "1";
    c.refreshRate = "8";
    c.applyPattern = 5;
    ASSERT_EQ(WriteConfiguration(dir.path(), c), FileError::None);
    QFile f(dir.filePath("HalvexConfig.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at LF leaves the CR on each line, so the \r in the expectations below also checks
    // that lines end in CR LF.
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 41); // 40 lines and the empty rest after the last line end
    EXPECT_EQ(lines[0], "\"VersionNumber=1.24a 19200 baud\"\r");
    EXPECT_EQ(lines[1], "\"FileDateTime=22.12.2026 13:00:00\"\r");
    EXPECT_EQ(lines[2], "\"Check1=1\"\r");
    // Check13 is written as 0 although checks was filled with 1.
    EXPECT_EQ(lines[13], "\"Check13=0\"\r");
    EXPECT_EQ(lines[14], "\"Option1=True\"\r");
    EXPECT_EQ(lines[31], "\"Option18=False\"\r");
    EXPECT_EQ(lines[36], "\"Text8=8\"\r");
    EXPECT_EQ(lines[39], "\"Combo2=5\"\r");

    // A date that is not set leaves its record out instead of writing an empty one, so 40 records
    // become 39.
    c.fileDateTime.reset();
    EXPECT_EQ(ConfigurationRecords(c).size(), 39u);
}

TEST(Configuration, ReadsOnlyWhatItsControlsAccept) {
    struct Case {
        const char* content;
        std::vector<ControlSetting> settings;
    };
    // Keys and option values match by exact case, so check1 and Option2=true give nothing. A state
    // that is no number reads as 0, as with Check2=ticked. Without quotes a comma ends the field,
    // so 2,3 gives 2, and a quote inside a value cuts it, so 2"5 gives 2 as well.
    const Case cases[] = {
        {"\"Text3=0\"", {{"Text3", Action::SetText, "0", 0}}},
        {"\"Check2=ticked\"", {{"Check2", Action::SetState, "", 0}}},
        {"\"Check10=1\"", {{"Check10", Action::SetState, "", 1}}},
        {"\"Check5=5\"", {}},
        {"\"check1=1\"\r\n\"Option2=true\"", {}},
        {"\"Option1=False\"\r\n\"Option2=False\"\r\n\"Option3=False\"",
         {{"Option1", Action::Clear, "", 0},
          {"Option2", Action::Clear, "", 0},
          {"Option3", Action::Clear, "", 0}}},
        {"\"Option6=False\"", {}}, // False never clears a language button
        {"\"Option18=True\"", {{"Option18", Action::Select, "", 0}}},
        {"Text5=2,3", {{"Text5", Action::SetText, "2", 0}}},
        {"\"Text14=2\"5\"", {{"Text14", Action::SetText, "2", 0}}},
        {"\"Combo2=27\"", {{"Combo2", Action::SelectIndex, "", 27}}},
        {"\"VersionNumber=9\"\r\n\"FileDateTime=x\"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigurationSettings(QString::fromLatin1(c.content)), c.settings) << c.content;

    QTemporaryDir dir;
    // The folder is empty: without a configuration file the result tests as false.
    EXPECT_FALSE(ReadConfiguration(dir.path()));
}

} // namespace
} // namespace halvex
