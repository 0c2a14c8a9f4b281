// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/ControlKeys.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageList.h"
#include "i18n/LanguageTable.h"
#include "support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Checks the language files that ship with the program against the tables built into it. The list
// file must name the languages in panel order, and each language file goes through the same checks
// in a parameterized suite. Raw bytes are examined before a file is read as text, since decoding
// could hide a wrong encoding or line end. The parsed entries are then applied to a fresh table,
// where a key that was not replaced still shows its built-in English. The English file, last, must
// agree with those built-in texts word for word.
const QString kShipped = QStringLiteral(HALVEX_SHIPPED_LANGUAGES);

// A file that cannot be opened gives no bytes, which the check for an empty file below turns into
// a failure.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files are Windows-1252 with CR LF: every LF follows a CR, and no byte pair looks like a UTF-8
// encoded letter (which is what an editor saving as UTF-8 would leave behind).
void ExpectWindows1252CrLf(const QByteArray& bytes) {
    // A failure here returns from this function only; the calling test goes on to its own checks.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, and a byte such as 0xC3 would then be negative and miss the
        // range test below.
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (b == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
        }
        // In UTF-8 a two-byte letter starts with C2 to DF and goes on with 80 to BF. An é is the
        // single byte E9 in Windows-1252 but C3 A9 in UTF-8, and that pair is caught here. A high
        // byte followed by a plain ASCII letter passes.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + 1]);
            EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << "UTF-8 sequence at byte " << i;
        }
    }
}

// The display names of the language panel, top row first, as the operator's manual gives them.
const QStringList kPanelNames = {
    QStringLiteral("English"), QStringLiteral("Français"),  QStringLiteral("Español"),
    QStringLiteral("Dansk"),   QStringLiteral("Bahasa"),    QStringLiteral("Nederlands"),
    QStringLiteral("Deutsch"), QStringLiteral("Italiano"),  QStringLiteral("Irish"),
    QStringLiteral("Latin"),   QStringLiteral("Basa Jawa"), QStringLiteral("Norsk"),
    QStringLiteral("Gymraeg"), QStringLiteral("Pilipino"),
};

TEST(ShippedLanguages, ListNamesTheFourteenLanguagesOfThePanel) {
    const QString listPath = QDir(kShipped).filePath(QStringLiteral("List.txt"));
    ExpectWindows1252CrLf(ReadBytes(listPath));

    // The reader takes the folder above the language folder; absolutePath drops the last part of
    // the path.
    const std::optional<QStringList> names = ReadLanguageList(QFileInfo(kShipped).absolutePath());
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, kPanelNames);
    // The panel shows the same names before the list file is read.
    const auto rows = LanguageRows();
    // The loop uses the row number as an index into kPanelNames, so the sizes must agree before it
    // starts.
    ASSERT_EQ(qsizetype(rows.size()), kPanelNames.size());
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(QString::fromUtf8(rows[k].builtInCaption), kPanelNames[qsizetype(k)]) << rows[k].fileName;
}

} // namespace

// GoogleTest finds this through the namespace of the argument's type, which does not reach into an
// unnamed namespace. That is why the unnamed one is closed before it and opened again after.
// Failures then show the file name instead of the bytes of the row.
void PrintTo(const LanguageRow& row, std::ostream* os) {
    *os << row.fileName;
}

namespace {

// Each test of this suite runs once for every language row, with the row as GetParam().
class ShippedFile : public testing::TestWithParam<LanguageRow> {};

TEST_P(ShippedFile, HoldsEveryKeyOnceAndEveryOtherLineIsAComment) {
    const QString path = QDir(kShipped).filePath(QString::fromLatin1(GetParam().fileName));
    ExpectWindows1252CrLf(ReadBytes(path));
    const TextFileContent content = ReadTextLines(path);
    ASSERT_EQ(content.error, FileError::None);

    QHash<QString, int> seen;
    for (const QString& line : content.lines) {
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const std::optional<LanguageEntry> entry = ParseEntryLine(line);
        ASSERT_TRUE(entry) << "neither entry nor comment: " << line.toStdString();
        // Text left behind the closing quote, such as a stray comment, would make the line end
        // differently and fail here.
        EXPECT_TRUE(line.endsWith(u'"')) << line.toStdString();
        // A key seen for the first time starts at 0, so a count of 2 means it stands on two lines.
        ++seen[entry->key];
    }
    // The number of different keys must be that of both kinds together. This alone would let a
    // misspelt key make up for a missing one, so the parsed entries are also counted for each kind
    // below.
    EXPECT_EQ(std::size_t(seen.size()), LanguageTable::KeyCount + ControlKeys().size());
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " stands on more than one line";

    const LanguageTexts texts = ParseLanguageFile(content.lines);
    EXPECT_EQ(texts.tableTexts.size(), qsizetype(LanguageTable::KeyCount));
    EXPECT_EQ(texts.controlTexts.size(), qsizetype(ControlKeys().size()));
}

// The words that once stayed English in every language: each file says them in its own, and the gate
// label keeps the place of the gate's frequency.
TEST_P(ShippedFile, SaysThePatternsTheGateAndTheCustomSetButtonInItsOwnWords) {
    const QString path = QDir(kShipped).filePath(QString::fromLatin1(GetParam().fileName));
    LanguageTable table;
    ApplyTableTexts(ParseLanguageFile(ReadTextLines(path).lines), table);
    EXPECT_TRUE(table.text(u"GateLabelText").contains(u"%1")) << table.text(u"GateLabelText").toStdString();
    // English is meant to equal the built-in text, so the comparison below would fail for it. The
    // check for the %1 placeholder above holds for English too.
    if (GetParam().option == EnglishOption)
        return;
    QStringList keys = {QStringLiteral("GateLabelText"), QStringLiteral("CustomWriteText")};
    // The slots count from 0, so the keys run from ApplyPattern0Text to ApplyPattern27Text.
    for (int slot = 0; slot < 28; ++slot)
        keys.append(QStringLiteral("ApplyPattern%1Text").arg(slot));
    // The table starts out with the built-in texts. A key that the file lacks therefore fails here
    // just as one left untranslated does.
    for (const QString& key : keys)
        EXPECT_NE(table.text(key), LanguageTable::BuiltInText(key))
            << key.toStdString() << " is still English";
}

// begin and end come from two separate calls, so LanguageRows() has to hand out the same
// underlying rows each time, not a fresh copy.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedFile,
                         testing::ValuesIn(LanguageRows().begin(), LanguageRows().end()),
                         [](const auto& info) {
                             // Cuts the four characters of ".txt", so English.txt gives the test
                             // name English. GoogleTest allows only letters, digits and
                             // underscores in such a name, so the dot could not stay.
                             return QString::fromLatin1(info.param.fileName).chopped(4).toStdString();
                         });

// The message texts of the English file, exactly as the program shows them. MSG2 and MSG3 are worded
// freely and only have to be there.
const std::pair<const char*, const char*> kEnglishTable[] = {
    {"DefaultControlToolTipText", "Click here to control this channel."},
    {"MSG1", "Please wait for Halvex to load ..."},
    {"MSG2", nullptr},
    {"MSG3", nullptr},
    {"MSG4", "Test Mode"},
    {"MSG5", "Running driver install ..."},
    {"MSG6", "Database Entries"},
    {"MSG7", "Total Run Time"},
    {"MSG8", "minutes"},
    {"MSG9", "Please wait while Halvex unloads ..."},
    {"MSG10", "Scanning USB ports ..."},
    {"MSG11", "Generators Found"},
    {"MSG12", "Scanning USB ports"},
    {"MSG13", "% completed."},
    {"MSG14", "Generators; Found"},
    {"MSG15", "Channel"},
    {"MSGBOX1TEXT", "Halvex is already running."},
    {"MSGBOX1TITLE", "Halvex"},
    {"MSGBOX2TEXT", "No Frequency Generators Detected. Do you want to check your driver installation?"},
    {"MSGBOX2TITLE", "Confirm Quit"},
    {"MSGBOX3TEXT", "has the invalid line"},
    {"MSGBOX3TITLE", "Error in Database"},
    {"MSGBOX4TEXT", "Please enter the email recipient(s)."},
    {"MSGBOX4TITLE", "No Email(s) entered"},
    {"MSGBOX5TEXT", "Please enter a message in the Notes box."},
    {"MSGBOX5TITLE", "No message entered"},
    {"MSGBOX6TEXT", "Are you sure you want to quit?"},
    {"MSGBOX6TITLE", "Confirm Quit"},
    {"MSGBOX7TEXT", "Frequency generator found. Search for more?"},
    {"MSGBOX7TITLE", "RAR Udiroziza Zevav"},
    {"MSGBOX8TEXT", "The current name does NOT match the previous name. Continue opening this channel?"},
    {"MSGBOX8TITLE", "Name has changed"},
    {"MSGBOX9TEXT", "No programs loaded. Please double click on the list to select the programs to run."},
    {"MSGBOX9TITLE", "Missing Data"},
    {"MSGBOX10TEXT",
     "The channel numbers are currently being displayed on all idle frequency generators. Select "
     "OK to return system to normal."},
    {"MSGBOX10TITLE", "Halvex"},
    {"MSGBOX11TEXT", "Please use the 'Quit' button to exit."},
    {"MSGBOX11TITLE", "Error"},
    {"ChannelFileNotWrittenText", "The channel file could not be saved. The channel runs the programs you "
                                  "selected, but they are not stored for this channel."},
    {"ChannelFileNotWrittenTitle", "Channel not saved"},
    {"FrequencyNotSentText", "Channel %1, step %2: too high, 0 Hz"},
    {"QuitMailWaitText", "Please wait while Halvex sends the last e-mail reports ..."},
};

TEST(ShippedLanguages, EnglishHoldsTheProgramsOwnTexts) {
    const TextFileContent content = ReadTextLines(QDir(kShipped).filePath(QStringLiteral("English.txt")));
    ASSERT_EQ(content.error, FileError::None);
    LanguageTable table;
    const LanguageTexts texts = ParseLanguageFile(content.lines);
    ApplyTableTexts(texts, table);

    for (const auto& [key, text] : kEnglishTable) {
        SCOPED_TRACE(key);
        // A null text marks a freely worded message, which only has to be non-empty in the table.
        if (text) {
            EXPECT_EQ(table.text(QString::fromLatin1(key)), QString::fromLatin1(text));
        } else {
            EXPECT_FALSE(table.text(QString::fromLatin1(key)).isEmpty());
        }
    }

    // Before any file is read, the table holds the same texts: a message never comes without words.
    const LanguageTable builtIn;
    // Without the full count, a file that parsed to few or no entries would pass the loop below
    // with little or nothing compared.
    ASSERT_EQ(texts.tableTexts.size(), qsizetype(LanguageTable::KeyCount));
    // This goes through every table entry of the file, not just the keys listed above. MSG2 and
    // MSG3 are included, so rewording either means changing both the file and the built-in text.
    for (const TableText& t : texts.tableTexts)
        EXPECT_EQ(builtIn.text(t.key), t.text) << t.key.toStdString();
}

} // namespace
} // namespace halvex
