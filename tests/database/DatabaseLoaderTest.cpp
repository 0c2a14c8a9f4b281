// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseTestSupport.h"

#include "database/CategoryBoxes.h"
#include "database/CustomSetLine.h"
#include "database/DatabaseLoader.h"

#include <QTemporaryDir>

#include <optional>
#include <set>

namespace halvex::test {
namespace {

// A row as "name|category|description|frequencies|note|dwell".
QString Describe(const FrequencySet& s) {
    // The raw line is left out, and so are the third and seventh fields of the file, which the
    // rows compared here do not carry.
    return QStringList{s.name, s.category, s.description, s.frequencies, s.note, s.dwell}.join(u'|');
}

QStringList DescribeAll(const FrequencyDatabase& db) {
    QStringList rows;
    for (int n = 1; n <= db.count(); ++n)
        rows.append(Describe(*db.row(n)));
    return rows;
}

// An optional without a value means that the file is not written at all, while an empty list would
// mean a file without lines. The members with defaults come last so that most cases can leave them
// out.
struct LoadCase {
    const char* what;
    std::optional<QStringList> mainFile; // nothing: no such file
    std::optional<QStringList> customFile;
    QStringList rows;
    QString message; // the one message expected, empty for none
    bool mainFileMissing = false;
    const char* mainName = "frequencies.csv";
    const char* customName = "custom.csv";
};

// A valid line has eight fields and so seven separators, commas inside quotes not counted.
const QString Good1 = QStringLiteral("One,CAFL,1,first,\"727,787\",n1,s1,120");
// The closing comma is the seventh separator: the dwell is there but empty, and loads as 180.
const QString Good2 = QStringLiteral("Two,BIO,2,second,880,n2,s2,");
const QString Good3 = QStringLiteral("Three,CUST,,third,\"0=60,440\",,,90");

// What the loader must make of the three lines above: quotes gone, and the third and seventh
// fields, such as the 1 and s1 of the first, not in the text.
const QString Row1 = QStringLiteral("One|CAFL|first|727,787|n1|120");
const QString Row2 = QStringLiteral("Two|BIO|second|880|n2|180");
const QString Row3 = QStringLiteral("Three|CUST|third|0=60,440||90");

// The number is the line's place in its own file, counted from 1, so the custom file starts again
// at 1 whatever the main file held.
QString Invalid(const char* file, int number, const QString& line) {
    return QString::fromLatin1(file) + QStringLiteral(" has the invalid line ") + QString::number(number) +
           QStringLiteral(": ") + line;
}

const QString SixCommas = QStringLiteral("Six,CAFL,,d,727,n,180");
const QString EightCommas = QStringLiteral("Eight,CAFL,,d,727,n,s,180,");
// All seven separators come before the stray quote, so this line loads, with the quote removed
// from its dwell. The quote stays open for what follows: every comma of Good2 then counts as
// quoted, which leaves it no separators. In Good3 the first quote closes the open one, so only the
// comma in 0=60,440 counts, one instead of seven.
const QString OpenQuoteAtEnd = QStringLiteral("Open,CAFL,,d,727,n,s,180\"");

// Frequencies are tested for being empty after quotes and asterisks go but before trailing commas
// do: "**" drops the line, while ",,," keeps it with empty frequencies. CR LF ends a line even
// within an open quote; a lone LF or CR inside quotes does not. In the case that closes early, x
// ends the carried quote and seven commas follow, so the line is accepted with its fields shifted:
// d lands in the frequencies, 787 in the note and s in the dwell.
const LoadCase kLoadCases[] = {
    {"commas inside quotes stay in their field",
     QStringList{QStringLiteral("\"Tone, low\",KHZ,,\"a, b, c\",\"100,200,300\",\"x,y\",,60")},
     std::nullopt,
     {QStringLiteral("Tone, low|KHZ|a, b, c|100,200,300|x,y|60")},
     {}},
    {"main then custom, in order, dwell 180 when empty",
     QStringList{Good1, Good2},
     QStringList{Good3},
     {Row1, Row2, Row3},
     {}},
    {"six separators in the main file stop the load; custom is not read",
     QStringList{Good1, SixCommas, Good2},
     QStringList{Good3},
     {Row1},
     Invalid("frequencies.csv", 2, SixCommas)},
    {"eight separators in the custom file stop it; earlier rows stay",
     QStringList{Good1},
     QStringList{Good3, EightCommas, Good2},
     {Row1, Row3},
     Invalid("custom.csv", 2, EightCommas)},
    {"an empty line stops the load",
     QStringList{Good1, QString(), Good2},
     std::nullopt,
     {Row1},
     Invalid("frequencies.csv", 2, QString())},
    {"a line with empty frequencies is dropped without a row number",
     QStringList{Good1, QStringLiteral("Empty,CAFL,,d,,n,s,60"), QStringLiteral("Quotes,CAFL,,d,\"\",n,s,60"),
                 QStringLiteral("Stars,CAFL,,d,\"**\",n,s,60"), Good2},
     std::nullopt,
     {Row1, Row2},
     {}},
    {"quotes and asterisks go from every field; trailing commas from the frequencies",
     QStringList{QStringLiteral("*Bold* \"x\",ca*fl,,say \"hi\",\"727,787,,\",**,,\"30\"")},
     std::nullopt,
     {QStringLiteral("Bold x|cafl|say hi|727,787||30")},
     {}},
    {"frequencies of commas only still make a row, left empty",
     QStringList{QStringLiteral("Commas,CAFL,,d,\",,,\",n,s,60")},
     std::nullopt,
     {QStringLiteral("Commas|CAFL|d||n|60")},
     {}},
    {"an odd quote carries into the next line of the same file",
     QStringList{OpenQuoteAtEnd, Good2},
     std::nullopt,
     {QStringLiteral("Open|CAFL|d|727|n|180")},
     Invalid("frequencies.csv", 2, Good2)},
    {"an odd quote carries from the main file into the custom file",
     QStringList{OpenQuoteAtEnd},
     QStringList{Good3},
     {QStringLiteral("Open|CAFL|d|727|n|180")},
     Invalid("custom.csv", 1, Good3)},
    {"a carried quote can also close early and shift the fields",
     QStringList{OpenQuoteAtEnd, QStringLiteral("x\",B,CAFL,,d,787,n,s")},
     std::nullopt,
     {QStringLiteral("Open|CAFL|d|727|n|180"), QStringLiteral("x|B||d|787|s")},
     {}},
    {"a lone line feed or CR inside a quoted cell is part of the line",
     QStringList{QStringLiteral("Multi,CAFL,,\"first\nsecond\",727,\"a\rb\",s,60"), Good2},
     std::nullopt,
     {QStringLiteral("Multi|CAFL|first\nsecond|727|a\rb|60"), Row2},
     {}},
    {"main file missing: nothing, not even the custom sets", std::nullopt, QStringList{Good3}, {}, {}, true},
    {"custom file missing: the main sets, no message", QStringList{Good1}, std::nullopt, {Row1}, {}},
    {"file names in any letter case",
     QStringList{Good1},
     QStringList{Good3},
     {Row1, Row3},
     {},
     false,
     "FREQUENCIES.CSV",
     "Custom.Csv"},
    {"Windows-1252 text",
     QStringList{QStringLiteral("Caf\u00e9 \u00a9,ALT,,d,440,n,s,60")},
     std::nullopt,
     {QStringLiteral("Caf\u00e9 \u00a9|ALT|d|440|n|60")},
     {}},
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.what;
}

class LoadDatabaseCases : public ::testing::TestWithParam<LoadCase> {};

// Each case runs in a directory of its own, so file names that differ only in letter case cannot
// meet.
TEST_P(LoadDatabaseCases, LoadsTheRowsAndShowsAtMostOneMessage) {
    const LoadCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (c.mainFile)
        WriteCatalogue(dir.filePath(QString::fromLatin1(c.mainName)), *c.mainFile);
    if (c.customFile)
        WriteCatalogue(dir.filePath(QString::fromLatin1(c.customName)), *c.customFile);

    ScriptedDialogs dialogs;
    // The message has to be scripted before the load. ScriptedDialogs fails the test on an
    // unscripted message, and in its destructor on a scripted one that never came, so cases
    // without a message need no check of their own.
    if (!c.message.isEmpty())
        dialogs.expectTell(c.message, QStringLiteral("Error in Database"));

    FrequencyDatabase db;
    // A leftover row shows that a load replaces the contents and does not add to them.
    AppendSet(db, MakeSet(QStringLiteral("left from before"), QStringLiteral("CAFL"), QStringLiteral("1")));
    // Starting from the opposite value proves that the load writes the flag in both directions,
    // not only when the file is missing.
    db.mainFileMissing = !c.mainFileMissing;
    const DatabaseLoadResult result = LoadDatabase(db, dir.path(), EnglishTable(), dialogs);

    EXPECT_EQ(DescribeAll(db), c.rows) << c.what;
    EXPECT_EQ(db.mainFileMissing, c.mainFileMissing) << c.what;
    // Every message in this table is about an invalid line, so one outcome serves them all. A case
    // with another kind of message would need its own expected outcome.
    if (!c.message.isEmpty()) {
        EXPECT_EQ(result.outcome, DatabaseLoadResult::Outcome::InvalidLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LoadDatabaseCases, ::testing::ValuesIn(kLoadCases));

// Qt takes a plain function as message handler, which cannot carry the list along, so the handler
// reaches it through this pointer. Null means that nothing is kept.
QStringList* LoggedDatabaseLines = nullptr;

void KeepDatabaseLog(QtMsgType, const QMessageLogContext& context, const QString& text) {
    // Messages of other categories are dropped, not passed on, for as long as the handler is
    // installed. The category is tested for null before it is compared.
    if (LoggedDatabaseLines && context.category && QByteArray(context.category) == "halvex.database")
        LoggedDatabaseLines->append(text);
}

// A file that is no catalogue at all can hold a line of megabytes: the message and the log show its
// start only.
TEST(LoadDatabase, ARefusedLineIsShownAndLoggedByItsStartOnly) {
    struct Case {
        QString line;
        QString shown;
    };
    const QString hundred(100, u'x'); // no commas: no separator
    // The limit is 100 characters: a line of exactly 100 is shown whole, and one more character
    // already brings the cut and the ellipsis.
    const Case cases[] = {
        {hundred, hundred},
        {hundred + u'y', hundred + u'\u2026'},
        {QString(1000000, u'z'), QString(100, u'z') + u'\u2026'},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        WriteCatalogue(dir.filePath(QStringLiteral("custom.csv")), {Good3, Good3, c.line});
        WriteCatalogue(dir.filePath(QStringLiteral("Frequencies.csv")), {Good1});
        ScriptedDialogs dialogs;
        const QString message = Invalid("custom.csv", 3, c.shown);
        dialogs.expectTell(message, QStringLiteral("Error in Database"));

        QStringList logged;
        // The pointer refers to a local list, so it is cleared and the old handler put back before
        // the list goes out of scope. Nothing in between may return early, or later log output
        // would be written to a dead list.
        LoggedDatabaseLines = &logged;
        const QtMessageHandler before = qInstallMessageHandler(KeepDatabaseLog);
        FrequencyDatabase db;
        const DatabaseLoadResult result = LoadDatabase(db, dir.path(), EnglishTable(), dialogs);
        qInstallMessageHandler(before);
        LoggedDatabaseLines = nullptr;

        // One set from the main file and the two custom sets ahead of the refused line.
        EXPECT_EQ(db.count(), 3);
        EXPECT_EQ(result.lineNumber, 3);
        // Only the lengths are compared: the log as a whole must be as long as the message, so it
        // can hold neither the full million characters nor a second entry. The text printed on
        // failure is cut to 300 for the same reason.
        EXPECT_EQ(logged.join(u'\n').size(), message.size()) << logged.join(u'\n').left(300).toStdString();
    }
}

TEST(LoadDatabase, KeepsTheRawLineForTheSearch) {
    QTemporaryDir dir;
    // The asterisks, the quotes and the empty dwell at the end are all things that loading changes
    // in the fields, so each would show if the line were rebuilt from them.
    const QString raw = QStringLiteral("*Star*,CAFL,,\"d\",\"727,787\",n,s,");
    WriteCatalogue(dir.filePath(QStringLiteral("Frequencies.csv")), {raw});
    ScriptedDialogs dialogs;
    FrequencyDatabase db;
    LoadDatabase(db, dir.path(), EnglishTable(), dialogs);
    ASSERT_EQ(db.count(), 1);
    EXPECT_EQ(db.row(1)->line, raw);
    EXPECT_EQ(db.row(1)->name, QStringLiteral("Star"));
}

TEST(LoadDatabase, ReloadGivesANewCustomSetTheNextNumberAndKeepsTheOthers) {
    QTemporaryDir dir;
    WriteCatalogue(dir.filePath(QStringLiteral("Frequencies.csv")), {Good1, Good2});
    WriteCatalogue(dir.filePath(QStringLiteral("custom.csv")), {Good3});
    ScriptedDialogs dialogs;
    FrequencyDatabase db;
    LoadDatabase(db, dir.path(), EnglishTable(), dialogs);
    ASSERT_EQ(db.count(), 3);

    // This rewrites the whole file with the old set first. The second load then goes into the same
    // database, which still holds the three rows of the first.
    WriteCatalogue(dir.filePath(QStringLiteral("custom.csv")),
                   {Good3, QStringLiteral("Four,CUST,,,\"555\",,,30")});
    LoadDatabase(db, dir.path(), EnglishTable(), dialogs);
    ASSERT_EQ(db.count(), 4);
    // Rows keep their numbers because main sets come before custom ones and a new set goes at the
    // end, so a row number taken before the reload still means the same set.
    EXPECT_EQ(Describe(*db.row(1)), Row1);
    EXPECT_EQ(Describe(*db.row(2)), Row2);
    EXPECT_EQ(Describe(*db.row(3)), Row3);
    EXPECT_EQ(db.row(4)->name, QStringLiteral("Four"));
}

// A directory by the catalogue's name exists but cannot be read as a file, even for root.
// A custom.csv edited by hand may end without a line end: the next written set starts a line of its own.
TEST(LoadDatabase, AWrittenSetFollowsACustomFileWithoutAFinalLineEnd) {
    struct Case {
        const char* what;
        QByteArray custom;
    };
    // Neither text ends in a line end. Were the new set simply added, it would run on from the
    // dwell of the last line, 90, and make one line with too many separators.
    const Case cases[] = {
        {"CR LF", Good3.toLatin1() + "\r\n" + Good3.toLatin1()},
        {"LF only", Good3.toLatin1() + "\n" + Good3.toLatin1()},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        WriteCatalogue(dir.filePath(QStringLiteral("Frequencies.csv")), {Good1});
        QFile custom(dir.filePath(QStringLiteral("Custom.csv")));
        ASSERT_TRUE(custom.open(QIODevice::WriteOnly));
        custom.write(c.custom);
        // Closing writes out the buffered bytes, so the append finds the complete file.
        custom.close();
        ASSERT_EQ(AppendCustomSetLine(dir.path(), CustomSetLine({"My set", "727,787=60", "180", ""})),
                  FileError::None);
        ScriptedDialogs dialogs;
        FrequencyDatabase db;
        LoadDatabase(db, dir.path(), EnglishTable(), dialogs);
        // Row3 appears twice because equal sets are not merged: each line makes its own row.
        EXPECT_EQ(DescribeAll(db), QStringList({Row1, Row3, Row3, "My set|CUST||727,787=60||180"})) << c.what;
    }
}

TEST(LoadDatabase, UnreadableCustomFileIsToldAndTheMainSetsStay) {
    QTemporaryDir dir;
    WriteCatalogue(dir.filePath(QStringLiteral("Frequencies.csv")), {Good1, Good2});
    // Puts a directory where the file should be, which makes the name exist while opening it as a
    // file fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Custom.csv")));
    ScriptedDialogs dialogs;
    // The reason is the system's own wording and differs between platforms, so a matcher takes the
    // place of a fixed text.
    dialogs.expectTellMatching(QStringLiteral("custom.csv cannot be read: <reason> | Error in Database"),
                               [](const QString& text, const QString& title) {
                                   const QString lead = QStringLiteral("custom.csv cannot be read: ");
                                   // The length test makes sure that some reason follows the
                                   // colon.
                                   return text.startsWith(lead) && text.size() > lead.size() &&
                                          title == QStringLiteral("Error in Database");
                               });
    FrequencyDatabase db;
    const DatabaseLoadResult result = LoadDatabase(db, dir.path(), EnglishTable(), dialogs);
    // The main file is read first, and a failure on the custom file does not undo its rows.
    EXPECT_EQ(DescribeAll(db), (QStringList{Row1, Row2}));
    EXPECT_FALSE(db.mainFileMissing);
    EXPECT_EQ(result.outcome, DatabaseLoadResult::Outcome::Unreadable);
    // The result gives the catalogue's fixed lower-case name, not the Custom.csv found on disk.
    EXPECT_EQ(result.fileName, QStringLiteral("custom.csv"));
}

TEST(LoadDatabase, UnreadableMainFileIsNotAMissingOneAndStopsTheLoad) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("frequencies.csv")));
    // A readable custom set is in place, so the count of 0 below shows that the load stopped
    // before this file.
    WriteCatalogue(dir.filePath(QStringLiteral("custom.csv")), {Good3});
    ScriptedDialogs dialogs;
    LanguageTable german = EnglishTable();
    // EnglishTable sets nothing under this key, yet the test above gets "cannot be read", so there
    // is a default text. This one checks that a translation takes its place.
    german.setText(u"CatalogueUnreadableText", QStringLiteral("kann nicht gelesen werden"));
    dialogs.expectTellMatching(QStringLiteral("frequencies.csv kann nicht gelesen werden: <reason>"),
                               [](const QString& text, const QString&) {
                                   return text.startsWith(
                                       QStringLiteral("frequencies.csv kann nicht gelesen werden: "));
                               });
    FrequencyDatabase db;
    LoadDatabase(db, dir.path(), german, dialogs);
    EXPECT_EQ(db.count(), 0);
    // With the flag set the list would say that the file was not found, which is wrong for a file
    // that exists but cannot be read.
    EXPECT_FALSE(db.mainFileMissing);
}

TEST(LoadDatabase, TheSampleCatalogueLoadsWithoutAMessageAndCoversEveryCategory) {
    QTemporaryDir dir;
    // The path comes from the build as a macro. The sample is copied because the loader looks for
    // a fixed name within a directory.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HALVEX_SAMPLE_CATALOGUE),
                            dir.filePath(QStringLiteral("Frequencies.csv"))));
    QFile raw(QStringLiteral(HALVEX_SAMPLE_CATALOGUE));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Every CR LF contains one LF, so equal counts mean that no LF stands alone.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends in CR LF";

    ScriptedDialogs dialogs;
    FrequencyDatabase db;
    const DatabaseLoadResult result = LoadDatabase(db, dir.path(), EnglishTable(), dialogs);
    EXPECT_EQ(result.outcome, DatabaseLoadResult::Outcome::Complete);
    EXPECT_GE(db.count(), 150);
    // One row per line end: the sample has no heading line and no line with empty frequencies, as
    // either would change the count or stop the load.
    EXPECT_EQ(db.count(), bytes.count("\r\n")) << "no line dropped";

    std::set<QString> codes;
    bool quotedComma = false, dwellOverride = false, sweep = false, rest = false;
    for (int n = 1; n <= db.count(); ++n) {
        const FrequencySet set = *db.row(n);
        // A negative index means that no box shows the category, and such a set could never appear
        // in the list.
        EXPECT_GE(CategoryBoxOf(set.category), 0) << set.line.toStdString();
        // Upper-cased as the boxes compare them, so two spellings of one code do not count twice.
        codes.insert(set.category.toUpper());
        quotedComma = quotedComma || set.frequencies.contains(u',');
        dwellOverride = dwellOverride || set.frequencies.contains(u'=');
        sweep = sweep || set.frequencies.contains(u'-');
        // The rest has to begin an item, either at the very start or after a comma. A plain search
        // for "0=" would also match the end of a frequency such as 440=60.
        rest = rest || set.frequencies.startsWith(QStringLiteral("0=")) ||
               set.frequencies.contains(QStringLiteral(",0="));
    }
    // Eleven codes for ten boxes, since CUST and ODD share one.
    EXPECT_EQ(codes.size(), 11u);
    // The sample as a whole must use each notation at least once; no single set needs to have them
    // all.
    EXPECT_TRUE(quotedComma && dwellOverride && sweep && rest);
}

} // namespace
} // namespace halvex::test
