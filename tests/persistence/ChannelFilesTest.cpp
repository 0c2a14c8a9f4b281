// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ChannelFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

using Action = ControlSetting::Action;

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ChannelData, SavesTwoLinesAChannelAndReadsShortFiles) {
    QTemporaryDir dir;
    QStringList names(127), emails(127);
    names[0] = "Ann Lee";
    emails[0] = "ann@example.org";
    names[126] = "Last";
    ASSERT_EQ(SaveChannelData(dir.path(), names, emails), FileError::None);
    const QByteArray bytes = ReadBytes(dir.filePath("ChannelData.txt"));
    EXPECT_EQ(bytes.count("\r\n"), 254);
    EXPECT_TRUE(bytes.startsWith("Ann Lee\r\nann@example.org\r\n\r\n"));
    EXPECT_TRUE(bytes.endsWith("Last\r\n\r\n"));

    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten.append(QString::number(i));
    // The short file under another letter case (one file where case does not count, as on Windows).
    QFile::remove(dir.filePath("ChannelData.txt"));
    ASSERT_EQ(WriteTextLines(dir.filePath("channeldata.txt"), ten), FileError::None);
    const auto data = LoadChannelData(dir.path());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->names.size(), 127);
    EXPECT_EQ(data->names[0], "1");
    EXPECT_EQ(data->emails[4], "10");
    EXPECT_EQ(data->names[5], "");
    EXPECT_EQ(data->emails[126], "");

    QTemporaryDir empty;
    EXPECT_FALSE(LoadChannelData(empty.path()));
}

TEST(ChannelData, APastedLineBreakKeepsEveryLaterChannelOnItsLines) {
    QTemporaryDir dir;
    QStringList names(127), emails(127);
    names[0] = "Ann\r\nLee";
    emails[0] = "ann@example.org\nbo@example.org";
    names[1] = "Cy \"Jo\"\rDee";
    emails[1] = "cy@example.org";
    names[126] = "Last";
    ASSERT_EQ(SaveChannelData(dir.path(), names, emails), FileError::None);
    EXPECT_EQ(ReadBytes(dir.filePath("ChannelData.txt")).count('\n'), 254);

    const auto data = LoadChannelData(dir.path());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->names[0], "Ann Lee");
    EXPECT_EQ(data->emails[0], "ann@example.org bo@example.org");
    EXPECT_EQ(data->names[1], "Cy \u201DJo\u201D Dee");
    EXPECT_EQ(data->emails[1], "cy@example.org");
    EXPECT_EQ(data->names[126], "Last");
}

ChannelOptions SampleOptions() {
    ChannelOptions o;
    o.repeatEachFrequency = "1";
    o.repeatEachSet = "4";
    o.repeatProgram = "0";
    o.notes = "Feels fine, slept well\r\nsecond line";
    o.names = "Ann Lee";
    o.dutyCycle = "50";
    o.emails = "ann@example.org, bo@example.org";
    o.multiplier = "1";
    o.applyPattern = 3;
    o.waveform = Waveform::Sine;
    o.gate = 1;
    o.setNames = QStringList{"Calibration 1 kHz  PROV"};
    o.setRows = QStringList{"12"};
    o.setFrequencies = QStringList{"255-256=10,300"};
    o.steps = QStringList{"255-256;10", "300;180"};
    return o;
}

TEST(ChannelOptionFile, RoundTripsEveryRecordInOrder) {
    QTemporaryDir dir;
    ASSERT_EQ(WriteChannelOptionFile(dir.path(), 4, SampleOptions()), ChannelFileWrite::Written);
    const QString content = QString::fromLatin1(ReadBytes(dir.filePath("CH5.txt")));
    EXPECT_TRUE(content.startsWith("\"Text2=1\"\r\n\"Text3=4\"\r\n\"Text4=0\"\r\n\"Text6=Feels fine"));
    EXPECT_TRUE(content.endsWith("\"List5=255-256;10\"\r\n\"List5=300;180\"\r\n"));

    const auto settings = ReadChannelOptionFile(dir.path(), 4);
    ASSERT_TRUE(settings);
    const std::vector<ControlSetting> expected = {
        {"Text2", Action::SetText, "1", 0},
        {"Text3", Action::SetText, "4", 0},
        {"Text4", Action::SetText, "0", 0},
        {"Text6", Action::SetText, "Feels fine, slept well\r\nsecond line", 0},
        {"Text7", Action::SetText, "Ann Lee", 0},
        {"Text11", Action::SetText, "50", 0},
        {"Text13", Action::SetText, "ann@example.org, bo@example.org", 0},
        {"Text14", Action::SetText, "1", 0},
        {"Combo2", Action::SelectIndex, "", 3},
        {"Option2", Action::Select, "", 0}, // False records change nothing here
        {"Check6", Action::SetState, "", 1},
        {"Check13", Action::SetState, "", 0},
        {"List2", Action::Append, "Calibration 1 kHz  PROV", 0},
        {"List3", Action::Append, "12", 0},
        {"List4", Action::Append, "255-256=10,300", 0},
        {"List5", Action::Append, "255-256;10", 0},
        {"List5", Action::Append, "300;180", 0},
    };
    EXPECT_EQ(*settings, expected);
}

// Each waveform is one True among the three button records; with none selected all three are False.
TEST(ChannelOptionFile, WaveformIsWrittenAsItsThreeButtons) {
    const struct {
        Waveform waveform;
        const char *option1, *option2, *option3;
    } cases[] = {
        {Waveform::Square, "True", "False", "False"},
        {Waveform::Sine, "False", "True", "False"},
        {Waveform::Triangle, "False", "False", "True"},
        {Waveform::None, "False", "False", "False"},
    };
    for (const auto& c : cases) {
        ChannelOptions o = SampleOptions();
        o.waveform = c.waveform;
        QStringList values;
        for (const SettingsRecord& r : ChannelOptionRecords(o))
            if (r.key.startsWith(QStringLiteral("Option")))
                values << r.key + r.value;
        EXPECT_EQ(values,
                  (QStringList{QStringLiteral("Option1=") + c.option1, QStringLiteral("Option2=") + c.option2,
                               QStringLiteral("Option3=") + c.option3}))
            << int(c.waveform);
    }
}

TEST(ChannelOptionFile, WritesNothingWithoutAProgramAndRefusesBadStates) {
    QTemporaryDir dir;
    ChannelOptions empty = SampleOptions();
    empty.steps.clear();
    EXPECT_EQ(WriteChannelOptionFile(dir.path(), 0, empty), ChannelFileWrite::NothingToWrite);
    EXPECT_FALSE(QFile::exists(dir.filePath("CH1.txt")));
    EXPECT_FALSE(ReadChannelOptionFile(dir.path(), 0));

    const auto settings =
        ChannelOptionSettings("\"Check6=7\"\r\n\"Check13=-1\"\r\n\"Option3=true\"\r\n\"Text7=A\"B\"\r\n");
    EXPECT_EQ(settings, (std::vector<ControlSetting>{{"Text7", Action::SetText, "A", 0}}));
}

// Free text typed into any field comes back as typed, with U+201D for a double quote, and adds no record:
// the file holds the sample's records and nothing else.
TEST(ChannelOptionFile, FreeTextNeverEndsItsRecord) {
    struct Case {
        const char* control;
        QString ChannelOptions::*text; // a text field, or nothing for a list entry
        QStringList ChannelOptions::*list;
        QString typed;
        QString readBack;
    };
    const QString q = QStringLiteral("\u201D");
    const Case cases[] = {
        {"Text6", &ChannelOptions::notes, nullptr, "Call back\", Text4=7, List5=99;3600, List2=Injected",
         "Call back" + q + ", Text4=7, List5=99;3600, List2=Injected"},
        {"Text6", &ChannelOptions::notes, nullptr, "Call back\",\"List5=7777777;60",
         "Call back" + q + "," + q + "List5=7777777;60"},
        // The notes keep their lines, each ended by CR LF however it was typed.
        {"Text6", &ChannelOptions::notes, nullptr, "one, a\ntwo\rthree\r\n\"List5=1;1\"",
         "one, a\r\ntwo\r\nthree\r\n" + q + "List5=1;1" + q},
        {"Text7", &ChannelOptions::names, nullptr, "Ann \"Bo\"\r\nLee", "Ann " + q + "Bo" + q + " Lee"},
        {"Text13", &ChannelOptions::emails, nullptr, "ann@example.org\n\"List5=5;5",
         "ann@example.org " + q + "List5=5;5"},
        {"Text14", &ChannelOptions::multiplier, nullptr, "1\",\"List5=5;5", "1" + q + "," + q + "List5=5;5"},
        {"List2", nullptr, &ChannelOptions::setNames, "Set \"A\"\nnext", "Set " + q + "A" + q + " next"},
        {"List3", nullptr, &ChannelOptions::setRows, "12\"\r\n\"List5=5;5", "12" + q + " " + q + "List5=5;5"},
        {"List4", nullptr, &ChannelOptions::setFrequencies, "727\",\"List5=7777777;60",
         "727" + q + "," + q + "List5=7777777;60"},
        {"List5", nullptr, &ChannelOptions::steps, "300;180\"\n", "300;180" + q + " "},
    };
    QTemporaryDir dir;
    ASSERT_EQ(WriteChannelOptionFile(dir.path(), 0, SampleOptions()), ChannelFileWrite::Written);
    const std::size_t records = ReadChannelOptionFile(dir.path(), 0)->size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ChannelOptions o = SampleOptions();
        if (c.text)
            o.*c.text = c.typed;
        else
            (o.*c.list).last() = c.typed;
        ASSERT_EQ(WriteChannelOptionFile(dir.path(), 0, o), ChannelFileWrite::Written);
        const auto settings = ReadChannelOptionFile(dir.path(), 0);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->size(), records);
        std::vector<QString> texts, list5;
        for (const ControlSetting& s : *settings) {
            if (s.control == QLatin1StringView(c.control))
                texts.push_back(s.text);
            if (s.control == u"List5")
                list5.push_back(s.text);
        }
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), c.readBack);
        if (QLatin1StringView(c.control) != u"List5") {
            EXPECT_EQ(list5, (std::vector<QString>{"255-256;10", "300;180"}));
        }
    }
    // The stand-in is one Windows-1252 byte, 0x94.
    EXPECT_TRUE(ReadBytes(dir.filePath("CH1.txt")).contains("\"List5=300;180\x94 \"\r\n"));
}

TEST(ChannelOptionFile, AFileThatCannotBeReplacedIsReportedAndKept) {
    QTemporaryDir dir;
    // A folder in the file's place: not even the superuser can replace it by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("CH3.txt"));
    EXPECT_EQ(WriteChannelOptionFile(dir.path(), 2, SampleOptions()), ChannelFileWrite::Failed);
    EXPECT_TRUE(QFileInfo(dir.filePath("CH3.txt")).isDir());
}

TEST(ChannelOptionFile, IsDeletedWhateverTheLetterCaseOfItsName) {
    QTemporaryDir dir;
    ASSERT_EQ(WriteChannelOptionFile(dir.path(), 126, SampleOptions()), ChannelFileWrite::Written);
    ASSERT_TRUE(QFile::exists(dir.filePath("CH127.txt")));
    DeleteChannelOptionFile(dir.path(), 126);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    DeleteChannelOptionFile(dir.path(), 126); // nothing there: nothing happens

    // Every letter case of the name goes; other channels' files stay.
    for (const char* name : {"CH5.txt", "ch5.txt", "Ch5.TXT", "CH50.txt", "CH15.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    DeleteChannelOptionFile(dir.path(), 4);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"CH15.txt", "CH50.txt"}));
}

// A line break pasted into a name stays in that channel's line; a file a Linux editor wrote with LF
// line ends still reads a line a text.
TEST(ChannelData, EveryChannelKeepsItsOwnLines) {
    struct Case {
        QByteArray file;
        QString firstName;
    };
    const Case cases[] = {
        {"Ann\nLee\r\nann@example.org\r\nBo\r\nbo@example.org\r\n", "Ann\nLee"},
        {"Ann\rLee\r\nann@example.org\r\nBo\r\nbo@example.org\r\n", "Ann\rLee"},
        {"Ann Lee\nann@example.org\nBo\nbo@example.org\n", "Ann Lee"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QFile f(dir.filePath("ChannelData.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
        f.close();
        const auto data = LoadChannelData(dir.path());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->names[0], c.firstName);
        EXPECT_EQ(data->emails[0], "ann@example.org") << c.file.toStdString();
        EXPECT_EQ(data->names[1], "Bo") << c.file.toStdString();
        EXPECT_EQ(data->emails[1], "bo@example.org") << c.file.toStdString();
        EXPECT_EQ(data->names[2], "");
    }
}

} // namespace
} // namespace halvex
