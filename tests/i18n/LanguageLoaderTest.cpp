// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/LanguageLoader.h"
#include "i18n/LanguageList.h"
#include "i18n/LanguageTable.h"
#include "i18n/Messages.h"
#include "support/Dialogs.h"
#include "support/TextFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Records every message; the loader's only message is the unsupported-language one.
class RecordingDialogs : public Dialogs {
public:
    // Text first, title second, the order in which the tests read the pair.
    void tell(const QString& text, const QString& title) override { told.append({text, title}); }
    // A question fails the test, and the answer "no" merely lets the call return.
    bool ask(const QString& text, const QString& title) override {
        ADD_FAILURE() << "unexpected question: " << text.toStdString() << " | " << title.toStdString();
        return false;
    }
    QList<std::pair<QString, QString>> told;
};

// The first name carries two extra characters because the loader drops the first two of the first
// line: "# English" is shown as "English". The other names are shown whole.
const QStringList kFourteenNames = {
    QStringLiteral("# English"), QStringLiteral("Français"),  QStringLiteral("Español"),
    QStringLiteral("Dansk"),     QStringLiteral("Bahasa"),    QStringLiteral("Nederlands"),
    QStringLiteral("Deutsch"),   QStringLiteral("Italiano"),  QStringLiteral("Irish"),
    QStringLiteral("Latin"),     QStringLiteral("Basa Jawa"), QStringLiteral("Norsk"),
    QStringLiteral("Gymraeg"),   QStringLiteral("Pilipino"),
};

// A working directory whose language folder is spelled in another letter case than the program asks
// for, as a copy from a case-insensitive system may well be.
class LanguageLoaderTest : public testing::Test {
protected:
    // The folder must exist before write() puts a file into it; a failure here keeps the test body
    // from running.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("languages")));
    }
    QString folder() const { return dir_.path(); }
    // The assertion leaves only this helper, which must therefore return void. The test is marked
    // as failed but its body runs on.
    void write(const QString& name, const QStringList& lines) {
        ASSERT_EQ(WriteTextLines(dir_.filePath(QStringLiteral("languages/") + name), lines), FileError::None);
    }
    // The table and the dialogs belong to the fixture, so a second load in one test works on what
    // the first one left behind.
    LanguageLoad load(int option) { return LoadLanguage(folder(), option, table, dialogs); }

    // Starts out with the program's built-in English texts, so a test that needs to see a change,
    // or the lack of one, first sets another text.
    LanguageTable table;
    RecordingDialogs dialogs;

private:
    // Removes the folder and its files when the fixture goes, so no test sees another one's files.
    QTemporaryDir dir_;
};

// Without the list file even an existing English.txt is not read. The French word put into the
// table beforehand would otherwise have turned into the English one.
TEST_F(LanguageLoaderTest, NoListFileChangesNothing) {
    write(QStringLiteral("English.txt"), {QStringLiteral("MSG6 = \"Database Entries\"")});
    table.setText(u"MSG6", QStringLiteral("Entrées"));

    const LanguageLoad result = load(EnglishOption);

    EXPECT_FALSE(result.listFound);
    EXPECT_TRUE(result.panelCaptions.isEmpty());
    EXPECT_FALSE(result.fileLoaded);
    EXPECT_EQ(table.text(u"MSG6"), QStringLiteral("Entrées"));
}

TEST_F(LanguageLoaderTest, FilesAreFoundWithoutRegardToLetterCase) {
    write(QStringLiteral("LIST.txt"), kFourteenNames);
    write(QStringLiteral("french.TXT"),
          {QStringLiteral("MSG15 = \"Canal\""), QStringLiteral("Start.Caption = \"Démarrer\"")});

    // Option 5 is the French row of the panel; the numbers of the options are not positions in the
    // list, where French is second.
    const LanguageLoad result = load(5);

    EXPECT_TRUE(result.listFound);
    ASSERT_TRUE(result.fileLoaded);
    EXPECT_EQ(table.text(u"MSG15"), QStringLiteral("Canal"));
    // Only the control text is handed back for the caller to set. MSG15 went straight into the
    // table and is not repeated here.
    ASSERT_EQ(result.controlTexts.size(), 1);
    EXPECT_EQ(result.controlTexts[0].text, QStringLiteral("Démarrer"));
}

// The captions come from the list file and the texts from the language file, so a missing language
// file stops only the second half of the work.
TEST_F(LanguageLoaderTest, MissingLanguageFileKeepsTheTextsButRenamesThePanel) {
    write(QStringLiteral("List.txt"), kFourteenNames);
    write(QStringLiteral("English.txt"), {QStringLiteral("MSG6 = \"Database Entries\"")});
    // Makes sure that a language is in place before the load that finds no file.
    ASSERT_TRUE(load(EnglishOption).fileLoaded);

    const LanguageLoad result = load(6); // Spanish, which this folder lacks

    EXPECT_TRUE(result.listFound);
    // All fourteen rows are renamed, since the list was found and names them all.
    EXPECT_EQ(result.panelCaptions.size(), 14);
    EXPECT_FALSE(result.selectOption) << "the operator's choice stays selected";
    EXPECT_FALSE(result.fileLoaded);
    EXPECT_TRUE(result.controlTexts.isEmpty());
    EXPECT_EQ(table.text(u"MSG6"), QStringLiteral("Database Entries"));
}

// A load overwrites only the keys its file holds. After French and then Danish, MSG7 is Danish
// while MSG15, which the Danish file lacks, is still "Canal".
TEST_F(LanguageLoaderTest, KeysAFileLacksKeepThePreviousLanguage) {
    write(QStringLiteral("List.txt"), kFourteenNames);
    write(QStringLiteral("French.txt"),
          {QStringLiteral("MSG15 = \"Canal\""), QStringLiteral("MSG7 = \"Durée\"")});
    write(QStringLiteral("Danish.txt"), {QStringLiteral("MSG7 = \"Samlet køretid\"")});
    load(5);

    load(7);

    EXPECT_EQ(table.text(u"MSG15"), QStringLiteral("Canal"));
    EXPECT_EQ(table.text(u"MSG7"), QStringLiteral("Samlet køretid"));
}

// A message left empty in a file would ask its question without words; a label may well be empty.
TEST_F(LanguageLoaderTest, AMessageLeftEmptyKeepsItsWordsButALabelTextMayBeEmpty) {
    write(QStringLiteral("List.txt"), kFourteenNames);
    write(QStringLiteral("French.txt"), {QStringLiteral("MSGBOX2TEXT = \"Aucun générateur détecté.\""),
                                         QStringLiteral("MSGBOX2TITLE = \"Pilote\"")});
    // The title key is in lower case to show that an empty message is recognised by its key in any
    // spelling. MSG11 is a label, so its empty text does replace the old one.
    write(QStringLiteral("Danish.txt"),
          {QStringLiteral("MSGBOX2TEXT = \"\""), QStringLiteral("msgbox2title = \"\""),
           QStringLiteral("MSG11 = \"\"")});
    load(5);
    load(7);
    EXPECT_EQ(table.text(u"MSGBOX2TEXT"), QString::fromUtf8("Aucun générateur détecté."));
    EXPECT_EQ(table.text(u"MSGBOX2TITLE"), QStringLiteral("Pilote"));
    EXPECT_EQ(table.text(u"MSG11"), QString());
}

struct ListCase {
    const char* name;
    int lineCount;
    // The smaller of lineCount and the fourteen rows of the panel.
    int captions;
};

// Shows the case by its name in test output instead of as raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

// LanguageLoaderTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ListLength : public LanguageLoaderTest, public testing::WithParamInterface<ListCase> {};

TEST_P(ListLength, RenamesOnlyTheRowsItHasAndAtMostFourteen) {
    QStringList lines;
    // Lines count from 1 and captions from 0, so caption k must read "Row k+1". Twenty lines leave
    // "Row 14" as the last one shown.
    for (int k = 1; k <= GetParam().lineCount; ++k)
        lines.append(QStringLiteral("Row %1").arg(k));
    write(QStringLiteral("List.txt"), lines);

    const LanguageLoad result = load(EnglishOption);

    // Stops before the loop reads captions that are not there.
    ASSERT_EQ(result.panelCaptions.size(), GetParam().captions);
    const auto rows = LanguageRows();
    for (int k = 0; k < GetParam().captions; ++k) {
        // A caption is tied to its row by position: line k of the list belongs to row k of
        // LanguageRows().
        EXPECT_EQ(result.panelCaptions[k].label, QString::fromLatin1(rows[std::size_t(k)].label));
        // The first line's first two characters are never shown.
        EXPECT_EQ(result.panelCaptions[k].caption,
                  k == 0 ? QStringLiteral("w 1") : QStringLiteral("Row %1").arg(k + 1));
    }
}

// Covers a list shorter than the panel, one that fits, one too long, and an empty file, which
// counts as found but renames nothing.
INSTANTIATE_TEST_SUITE_P(Lists, ListLength,
                         testing::Values(ListCase{"ThreeLines", 3, 3}, ListCase{"FourteenLines", 14, 14},
                                         ListCase{"TwentyLines", 20, 14}, ListCase{"EmptyFile", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageLoaderTest, UnsupportedOptionTellsTheOperatorAndLoadsEnglish) {
    write(QStringLiteral("List.txt"), kFourteenNames);
    write(QStringLiteral("English.txt"), {QStringLiteral("MSG6 = \"Database Entries\"")});

    const LanguageLoad result = load(UnsupportedLanguageOption);

    // The message is in the language in place, here the built-in English.
    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_EQ(dialogs.told[0].first, QStringLiteral("Sorry, American is not supported at this stage."));
    EXPECT_EQ(dialogs.told[0].second, QStringLiteral("Unsupported Language"));
    // The operator's choice cannot stand, so the result names the option to select in its place.
    // After an ordinary load this is left empty.
    EXPECT_EQ(result.selectOption, EnglishOption);
    EXPECT_TRUE(result.fileLoaded);
    EXPECT_EQ(table.text(u"MSG6"), QStringLiteral("Database Entries"));
}

// The words set here stand in the table before the load, which shows that the message is taken
// from the table and not from a fixed text.
TEST_F(LanguageLoaderTest, UnsupportedOptionWithoutEnglishFileStillSelectsEnglish) {
    write(QStringLiteral("List.txt"), kFourteenNames);
    table.setText(u"UnsupportedLanguageText", QStringLiteral("Amerikanisch wird nicht unterst\u00fctzt."));
    table.setText(u"UnsupportedLanguageTitle", QStringLiteral("Sprache nicht unterst\u00fctzt"));

    const LanguageLoad result = load(UnsupportedLanguageOption);

    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_EQ(dialogs.told[0].first, QStringLiteral("Amerikanisch wird nicht unterst\u00fctzt."));
    EXPECT_EQ(dialogs.told[0].second, QStringLiteral("Sprache nicht unterst\u00fctzt"));
    // The selection moves to English even though no English file was read; the two results do not
    // depend on each other.
    EXPECT_EQ(result.selectOption, EnglishOption);
    EXPECT_FALSE(result.fileLoaded);
}

TEST(ComposedMessages, TakeTheirWordsFromTheTable) {
    LanguageTable table;
    // The line is put together from MSG15, the channel number and the text of the given key:
    // "Channel", 3 and "cannot be opened".
    EXPECT_EQ(ChannelPortLine(table, 3, u"PortNotOpenedText"), QStringLiteral("Channel 3: cannot be opened"));
    EXPECT_EQ(ChannelPortLine(table, 127, u"PortFailedText"), QStringLiteral("Channel 127: the port failed"));
    EXPECT_EQ(EmailNotSentNotice(table, QStringLiteral("a@example.org"), QStringLiteral("refused")),
              QStringLiteral("The report could not be sent to a@example.org: refused"));
    // One notice for a whole report: one line when every recipient failed alike, a line each otherwise.
    EXPECT_EQ(
        EmailNotSentNotice(table,
                           {{"a@example.org", "no mail program"}, {"b@example.org", "no mail program"}}),
        QStringLiteral("The report could not be sent to a@example.org, b@example.org: no mail program"));
    // The reasons differ, so the addresses cannot share one line: a heading ends in a colon and a
    // line per recipient follows.
    EXPECT_EQ(EmailNotSentNotice(table, {{"a@example.org", "status 1"}, {"b@example.org", "status 75"}}),
              QStringLiteral(
                  "The report could not be sent to:\na@example.org: status 1\nb@example.org: status 75"));

    // Changing MSG15 alone would alter only the first word of the line; the reason comes from its
    // own key, so both are set.
    table.setText(u"MSG15", QStringLiteral("Kanal"));
    table.setText(u"PortFailedText", QStringLiteral("Anschluss ausgefallen"));
    table.setText(u"EmailNotSentText", QStringLiteral("Der Bericht konnte nicht gesendet werden an"));
    EXPECT_EQ(ChannelPortLine(table, 12, u"PortFailedText"),
              QStringLiteral("Kanal 12: Anschluss ausgefallen"));
    EXPECT_EQ(EmailNotSentNotice(table, QStringLiteral("a@example.org"), QStringLiteral("refused")),
              QStringLiteral("Der Bericht konnte nicht gesendet werden an a@example.org: refused"));
}

TEST(ComposedCaptions, CountsFollowTheirTexts) {
    LanguageTable table;
    EXPECT_EQ(DatabaseCountCaption(table, 12345), QStringLiteral("Database Entries: 12345"));
    // The blank before the colon belongs to this caption and is missing from the database one.
    EXPECT_EQ(GeneratorCountCaption(table, 127), QStringLiteral("Generators Found : 127"));

    table.setText(u"MSG6", QStringLiteral("Datenbankeintr\u00e4ge"));
    // An empty label is allowed and leaves the separator and the number standing, hence " : 0".
    table.setText(u"MSG11", QString());
    EXPECT_EQ(DatabaseCountCaption(table, 0), QStringLiteral("Datenbankeintr\u00e4ge: 0"));
    EXPECT_EQ(GeneratorCountCaption(table, 0), QStringLiteral(" : 0"));
}

} // namespace
} // namespace halvex
