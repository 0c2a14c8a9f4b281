// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/SettingsRecords.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(SettingsRecords, ReadFieldsAsTheFormatSplitsThem) {
    struct Case {
        const char* content;
        QStringList fields;
    };
    const Case cases[] = {
        {"\"Text2=1\"\r\n\"Text3=4\"\r\n", {"Text2=1", "Text3=4"}},
        {"\"Text6=a, b\r\nc\"\r\n", {"Text6=a, b\r\nc"}}, // commas and line breaks inside quotes
        {"Text5=2,3\r\n", {"Text5=2", "3"}},              // no quotes: a comma separates
        {"\"Text7=Ann \"Bo\" Lee\"\r\n", {"Text7=Ann "}}, // a quote in a value cuts it
        {"\"List4=255-256=10,300\"\r\n", {"List4=255-256=10,300"}},
        {"\r\n\r\n\"A=1\"", {"A=1"}}, // empty lines, no final line end
        {"\"Open=never closed", {"Open=never closed"}},
        {"Text5=a\nb\r\nText6=c\rd\r\n", {"Text5=a\nb", "Text6=c\rd"}}, // CR LF file: only CR LF ends a line
        {"Text5=a\nText6=b\n", {"Text5=a", "Text6=b"}},                 // LF file: LF does
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSettingsFields(QString::fromLatin1(c.content)), c.fields) << c.content;
}

TEST(SettingsRecords, ValuesAreEverythingAfterTheFirstEqualsOfAMatchingKey) {
    EXPECT_EQ(FieldValue("List4=255-256=10", "List4="), "255-256=10");
    EXPECT_EQ(FieldValue("Check10=1", "Check1="), std::nullopt);
    EXPECT_EQ(FieldValue("check1=1", "Check1="), std::nullopt);
    EXPECT_EQ(FieldValue("Text5=", "Text5="), "");
    EXPECT_EQ(RecordNumber("2.5"), 2);
    EXPECT_EQ(RecordNumber("word"), 0);
}

TEST(SettingsRecords, WritingAndReadingKeepsValuesWhole) {
    const std::vector<SettingsRecord> records = {
        {"Text6=", "first line, with a comma\r\nsecond line", true},
        {"List4=", "255-256=10,300=5"},
        {"Text7=", ""},
    };
    const QString text = FormatSettingsRecords(records);
    EXPECT_EQ(
        text,
        "\"Text6=first line, with a comma\r\nsecond line\"\r\n\"List4=255-256=10,300=5\"\r\n\"Text7=\"\r\n");
    const QStringList fields = ReadSettingsFields(text);
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(FieldValue(fields[0], "Text6="), records[0].value);
    EXPECT_EQ(FieldValue(fields[1], "List4="), records[1].value);
    EXPECT_EQ(FieldValue(fields[2], "Text7="), "");
}

// No value can end its record: a double quote is written as U+201D, a line break as a blank, or as CR LF
// in a multi-line value.
TEST(SettingsRecords, WrittenValuesHoldNoQuoteAndNoStrayLineBreak) {
    struct Case {
        QString value;
        bool multiLine;
        QString written;
    };
    const Case cases[] = {
        {"Ann \"Bo\" Lee", false, "\"Text7=Ann \u201DBo\u201D Lee\"\r\n"},
        {"a\r\nb\nc\rd", false, "\"Text7=a b c d\"\r\n"},
        {"a\r\nb\nc\rd\n\r", true, "\"Text7=a\r\nb\r\nc\r\nd\r\n\r\n\"\r\n"},
        {"x\",\"List5=1;1", true, "\"Text7=x\u201D,\u201DList5=1;1\"\r\n"},
    };
    for (const Case& c : cases) {
        const QString text = FormatSettingsRecords({{"Text7=", c.value, c.multiLine}});
        EXPECT_EQ(text, c.written);
        EXPECT_EQ(ReadSettingsFields(text).size(), 1) << text.toStdString();
    }
}

} // namespace
} // namespace halvex
