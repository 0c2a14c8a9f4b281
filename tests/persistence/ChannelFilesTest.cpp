// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ChannelFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace halvex {
namespace {

// Reads the bytes as they are on disk, so that CR LF and the encoding can be checked. A file that
// cannot be opened gives an empty array, which then fails the caller's comparison.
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
    // Counts every LF, not only CR LF, so a bare one left inside a text would raise the number
    // above 254.
    EXPECT_EQ(ReadBytes(dir.filePath("ChannelData.txt")).count('\n'), 254);

    const auto data = LoadChannelData(dir.path());
    ASSERT_TRUE(data);
    // A pasted CR LF becomes one space, not two; the lone LF and the lone CR below become one
    // each.
    EXPECT_EQ(data->names[0], "Ann Lee");
    EXPECT_EQ(data->emails[0], "ann@example.org bo@example.org");
    // The double quote comes back as U+201D, the same replacement the option files make.
    EXPECT_EQ(data->names[1], "Cy \u201DJo\u201D Dee");
    EXPECT_EQ(data->emails[1], "cy@example.org");
    EXPECT_EQ(data->names[126], "Last");
}

ChannelOptions SampleOptions() {
    ChannelOptions o;
    o.options.repeatEachFrequency = "1";
    o.options.repeatEachSet = "4";
    o.options.repeatProgram = "0";
    o.notes = "Feels fine, slept well\r\nsecond line";
    o.names = "Ann Lee";
    o.options.dutyCycle = "50";
    o.emails = "ann@example.org, bo@example.org";
    o.options.multiplier = "1";
    o.options.applyPattern = 3;
    o.options.waveform = Waveform::Sine;
    o.options.gate4Hz = 1;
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

    // Read over other values, every member comes back as written; the lists start from nothing.
    ChannelOptions other;
    other.options.gate4Hz = 2;
    other.options.skipDuplicates = 1;
    other.options.waveform = Waveform::Triangle;
    other.notes = "old notes";
    const auto read = ReadChannelOptionFile(dir.path(), 4, other);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, SampleOptions());
}

// A record the file lacks leaves its member as it was; one a control would refuse changes nothing; a
// list record adds an entry to what the list held.
TEST(ChannelOptionFile, ReadsOverTheValuesItIsGiven) {
    struct Case {
        const char* content;
        std::function<void(ChannelOptions&)> change; // what the file changes in SampleOptions()
    };
    const Case cases[] = {
        {"\"Text7=Bo\"", [](ChannelOptions& o) { o.names = "Bo"; }},
        {"\"Check6=7\"\r\n\"Check13=-1\"\r\n\"Option3=true\"", [](ChannelOptions&) {}},
        {"\"Check13=2\"", [](ChannelOptions& o) { o.options.skipDuplicates = 2; }},
        {"\"Check13=3\"", [](ChannelOptions&) {}},
        {"\"Option1=False\"", [](ChannelOptions&) {}}, // False clears nothing in a channel file
        {"\"Option3=True\"", [](ChannelOptions& o) { o.options.waveform = Waveform::Triangle; }},
        {"\"Combo2=27\"", [](ChannelOptions& o) { o.options.applyPattern = 27; }},
        {"\"Text7=A\"B\"\r\n", [](ChannelOptions& o) { o.names = "A"; }},
        {"\"Text6=a\r\nb\"", [](ChannelOptions& o) { o.notes = "a\r\nb"; }},
        {"\"List5=1;1\"", [](ChannelOptions& o) { o.steps.append("1;1"); }},
        {"\"Text22=9\"\r\nText2", [](ChannelOptions&) {}},
    };
    for (const Case& c : cases) {
        ChannelOptions read = SampleOptions();
        ReadChannelOptions(QString::fromLatin1(c.content), read);
        ChannelOptions expected = SampleOptions();
        c.change(expected);
        EXPECT_EQ(read, expected) << c.content;
    }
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
        o.options.waveform = c.waveform;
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

TEST(ChannelOptionFile, WritesNothingWithoutAProgram) {
    QTemporaryDir dir;
    ChannelOptions empty = SampleOptions();
    empty.steps.clear();
    EXPECT_EQ(WriteChannelOptionFile(dir.path(), 0, empty), ChannelFileWrite::NothingToWrite);
    EXPECT_FALSE(QFile::exists(dir.filePath("CH1.txt")));
    EXPECT_FALSE(ReadChannelOptionFile(dir.path(), 0, empty));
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
        {"Text14", nullptr, nullptr, "1\",\"List5=5;5", "1" + q + "," + q + "List5=5;5"},
        {"List2", nullptr, &ChannelOptions::setNames, "Set \"A\"\nnext", "Set " + q + "A" + q + " next"},
        {"List3", nullptr, &ChannelOptions::setRows, "12\"\r\n\"List5=5;5", "12" + q + " " + q + "List5=5;5"},
        {"List4", nullptr, &ChannelOptions::setFrequencies, "727\",\"List5=7777777;60",
         "727" + q + "," + q + "List5=7777777;60"},
        {"List5", nullptr, &ChannelOptions::steps, "300;180\"\n", "300;180" + q + " "},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ChannelOptions o = SampleOptions();
        const auto field = [&](ChannelOptions& x) -> QString& {
            return c.text ? x.*c.text : c.list ? (x.*c.list).last() : x.options.multiplier;
        };
        field(o) = c.typed;
        ASSERT_EQ(WriteChannelOptionFile(dir.path(), 0, o), ChannelFileWrite::Written);
        // Read over empty values: a record more would add a list entry or change another field.
        const auto read = ReadChannelOptionFile(dir.path(), 0, ChannelOptions());
        ASSERT_TRUE(read);
        ChannelOptions expected = SampleOptions();
        field(expected) = c.readBack;
        EXPECT_EQ(*read, expected);
    }
    // The stand-in is one Windows-1252 byte, 0x94.
    EXPECT_TRUE(ReadBytes(dir.filePath("CH1.txt")).contains("\"List5=300;180\x94 \"\r\n"));
}

TEST(ChannelOptionFile, AFileThatCannotBeReplacedIsReportedAndKept) {
    QTemporaryDir dir;
    // A folder in the file's place: not even the superuser can replace it by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("CH3.txt"));
    // Index 2 is CH3.txt. The sample has steps, so the result must be Failed and not
    // NothingToWrite.
    EXPECT_EQ(WriteChannelOptionFile(dir.path(), 2, SampleOptions()), ChannelFileWrite::Failed);
    EXPECT_TRUE(QFileInfo(dir.filePath("CH3.txt")).isDir());
}

TEST(ChannelOptionFile, IsDeletedWhateverTheLetterCaseOfItsName) {
    QTemporaryDir dir;
    // Index 126 is the last channel, which makes the file CH127.txt.
    ASSERT_EQ(WriteChannelOptionFile(dir.path(), 126, SampleOptions()), ChannelFileWrite::Written);
    ASSERT_TRUE(QFile::exists(dir.filePath("CH127.txt")));
    DeleteChannelOptionFile(dir.path(), 126);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    DeleteChannelOptionFile(dir.path(), 126); // nothing there: nothing happens

    // Every letter case of the name goes; other channels' files stay.
    for (const char* name : {"CH5.txt", "ch5.txt", "Ch5.TXT", "CH50.txt", "CH15.txt"}) {
        // Three spellings of one name plus two longer names. This needs a file system that tells
        // letter cases apart, as otherwise the three would be one file.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The whole name has to match: CH50.txt begins like CH5 and CH15.txt ends like 5.txt, and both
    // must stay.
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
    // In the first two files CR LF ends the lines, so a lone LF or CR belongs to the name. The
    // third has no CR LF at all, and there LF ends the line.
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
        // Closed before loading, because bytes still in the buffer would not be in the file yet.
        f.close();
        const auto data = LoadChannelData(dir.path());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->names[0], c.firstName);
        // If the break inside the name were taken as a line end, "Lee" would stand here and every
        // later text would be one line off.
        EXPECT_EQ(data->emails[0], "ann@example.org") << c.file.toStdString();
        EXPECT_EQ(data->names[1], "Bo") << c.file.toStdString();
        EXPECT_EQ(data->emails[1], "bo@example.org") << c.file.toStdString();
        // Four lines fill two channels, so the third must be empty; a line too many would show up
        // here.
        EXPECT_EQ(data->names[2], "");
    }
}

} // namespace
} // namespace halvex
