// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseTestSupport.h"

#include "database/DatabaseBrowser.h"

namespace halvex::test {
namespace {

// The first member only labels the case in the test output; the four texts go into MakeSet and the
// last one is the expected list line.
struct LineCase {
    const char* what;
    QString name, category, dwell, frequencies;
    QString line;
};

// The columns are 27 characters for the name, 6 for the code and 8 for the whole minutes, so
// frequencies normally start after 41 characters. Names are cut to 26 to keep one space before the
// code. Codes and minutes are padded but not cut: LONGCODE has 8 characters and 600000000 / 60 =
// 10000000 has 8 digits, so no space is left between them and the frequencies move right by two.
const LineCase kLineCases[] = {
    {"short name filled to column 27, minutes of 180 s", QStringLiteral("Short"), QStringLiteral("CAFL"),
     QStringLiteral("180"), QStringLiteral("727,787"),
     QStringLiteral("Short") + QString(22, u' ') + QStringLiteral("CAFL  3       727,787")},
    {"a 30-character name shows its first 26", QStringLiteral("abcdefghijklmnopqrstuvwxyz1234"),
     QStringLiteral("KHZ"), QStringLiteral("90"), QStringLiteral("1000"),
     QStringLiteral("abcdefghijklmnopqrstuvwxyz KHZ   1       1000")},
    {"59 s is 0 minutes; a code keeps its letter case", QStringLiteral("Low"), QStringLiteral("cafl"),
     QStringLiteral("59"), QStringLiteral("5"),
     QStringLiteral("Low") + QString(24, u' ') + QStringLiteral("cafl  0       5")},
    {"a dwell that is not a number shows 0", QStringLiteral("X"), QStringLiteral("BIO"),
     QStringLiteral("abc"), QStringLiteral("1"),
     QStringLiteral("X") + QString(26, u' ') + QStringLiteral("BIO   0       1")},
    {"a long code and a long minutes count push the rest right", QStringLiteral("X"),
     QStringLiteral("LONGCODE"), QStringLiteral("600000000"), QStringLiteral("1"),
     QStringLiteral("X") + QString(26, u' ') + QStringLiteral("LONGCODE10000000") + QStringLiteral("1")},
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class ListLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(ListLineCases, LaysOutTheColumns) {
    const LineCase& c = GetParam();
    EXPECT_EQ(ListLine(MakeSet(c.name, c.category, c.frequencies, c.dwell)), c.line) << c.what;
    // The length the list lays its lines out by is worked out without making the line.
    FrequencyDatabase db;
    // The loader drops the two added commas, so a length taken from the raw frequencies would come
    // out two too long.
    AppendSet(db, MakeSet(c.name, c.category, c.frequencies + QStringLiteral(",,"), c.dwell));
    EXPECT_EQ(db.listLine(1), c.line) << c.what;
    EXPECT_EQ(db.listLineLength(1), c.line.size()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Browser, ListLineCases, ::testing::ValuesIn(kLineCases));

// One row per category code, an unknown one, and a lower-case one.
class BrowserFixture : public ::testing::Test {
protected:
    BrowserFixture() {
        // Rows are numbered from 1 in this order, PROV being 1 and cafl 13. The tests below use
        // those numbers, so a new code belongs after the last row and not in between.
        const char* codes[] = {"PROV", "BIO", "VEGA", "CAFL", "XTRA", "CUST", "ODD",
                               "TALO", "QX",  "KHZ",  "ALT",  "XYZ",  "cafl"};
        for (const char* code : codes)
            AppendSet(db, MakeSet(QStringLiteral("Set ") + QLatin1StringView(code), QLatin1StringView(code),
                                  QStringLiteral("100")));
        // Rows 14 to 16 hold 727 in the name, the description and the frequencies.
        AppendSet(db, MakeSet(QStringLiteral("Tone 727"), QStringLiteral("KHZ"), QStringLiteral("100")));
        // The 727 stands only in the description here, which the list line does not show; finding
        // this row proves that more than the visible columns is searched.
        AppendSet(db, MakeSet(QStringLiteral("Plain"), QStringLiteral("ALT"), QStringLiteral("100"),
                              QStringLiteral("180"), QStringLiteral("near 727 hz")));
        AppendSet(db, MakeSet(QStringLiteral("Pair"), QStringLiteral("BIO"), QStringLiteral("727,787")));
    }

    BrowserList Rebuild(const CategoryBoxes& boxes, const QString& search = {}) {
        return RebuildList(db, boxes, search, language);
    }
    // Ticks one box by its control name, so a test can tell which rows that box alone brings in.
    static CategoryBoxes Only(const char* control) {
        CategoryBoxes boxes = CategoryBoxes::NoneTicked();
        boxes.setTickedByName(QString::fromLatin1(control), true);
        return boxes;
    }

    FrequencyDatabase db;
    LanguageTable language = EnglishTable();
};

TEST_F(BrowserFixture, EachBoxShowsItsCodesComparedUpperCased) {
    struct Case {
        const char* box;
        QList<int> rows;
    };
    // Check9 covers two codes, CUST and ODD. Check1 finds row 13 as well, whose code is the
    // lower-case cafl. Rows 14 to 16 turn up under the boxes of their own codes.
    const Case cases[] = {
        {"Check11", {1}},   {"Check2", {2, 16}}, {"Check4", {3}}, {"Check1", {4, 13}},  {"Check10", {5}},
        {"Check9", {6, 7}}, {"Check8", {8}},     {"Check7", {9}}, {"Check5", {10, 14}}, {"Check3", {11, 15}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rebuild(Only(c.box)).viewRows, c.rows) << c.box;

    // Row 12 has a code that belongs to no box, so even with everything ticked 15 of the 16 rows
    // show.
    const BrowserList all = Rebuild(CategoryBoxes::AllTicked());
    EXPECT_FALSE(all.viewRows.contains(12)) << "XYZ never shows";
    EXPECT_EQ(all.viewRows.size(), 15);
    const QStringList lines = all.lines(db);
    ASSERT_EQ(lines.size(), all.viewRows.size());
    // Lines and viewRows run in parallel: the position of a row number in viewRows is the position
    // of its line.
    EXPECT_EQ(lines[all.viewRows.indexOf(13)], db.listLine(13));
    // Upper-casing is for the comparison only; the line shows the code as it was written.
    EXPECT_TRUE(lines[all.viewRows.indexOf(13)].contains(QStringLiteral("cafl")));
}

TEST_F(BrowserFixture, NoBoxTickedShowsNothingButStillCountsTheRows) {
    const BrowserList list = Rebuild(CategoryBoxes::NoneTicked());
    EXPECT_EQ(list.lineCount(), 0);
    EXPECT_TRUE(list.viewRows.isEmpty());
    // The count is of the rows in the database, not of the lines shown.
    EXPECT_EQ(list.countText, QStringLiteral("Database Entries: 16"));
}

TEST_F(BrowserFixture, SearchFindsTheTextAnywhereInTheLineWhateverTheCase) {
    EXPECT_EQ(Rebuild(CategoryBoxes{}, QStringLiteral("727")).viewRows, (QList<int>{14, 15, 16}));
    EXPECT_EQ(Rebuild(CategoryBoxes{}, QStringLiteral("tone")).viewRows, (QList<int>{14}));
    // The text matches across a space, inside "near 727 hz", so it is not split into words.
    EXPECT_EQ(Rebuild(CategoryBoxes{}, QStringLiteral("NEAR 7")).viewRows, (QList<int>{15}));
    // A row has to pass both the box and the search: rows 14 and 15 hold 727 too, but are KHZ and
    // ALT.
    EXPECT_EQ(Rebuild(Only("Check2"), QStringLiteral("727")).viewRows, (QList<int>{16}));
    EXPECT_TRUE(Rebuild(CategoryBoxes{}, QStringLiteral("7*7")).viewRows.isEmpty()) << "no wildcards";
    // The raw line is searched, quotes included.
    EXPECT_EQ(Rebuild(CategoryBoxes{}, QStringLiteral(",\"727,")).viewRows, (QList<int>{16}));
}

// Windows-1252 text upper-cases beyond Latin-1 in places ("ÿ" to U+0178): such lines are searched too.
TEST_F(BrowserFixture, SearchIgnoresCaseBeyondAscii) {
    AppendSet(db, MakeSet(QStringLiteral("Cr\u00e8me"), QStringLiteral("TALO"), QStringLiteral("1")));
    AppendSet(
        db, MakeSet(QStringLiteral("Na\u00efve \u00ff \u20ac"), QStringLiteral("TALO"), QStringLiteral("2")));
    EXPECT_EQ(Rebuild(CategoryBoxes{}, QStringLiteral("CR\u00c8ME")).viewRows, (QList<int>{17}));
    // The upper-case form of this letter lies outside Latin-1, so a comparison limited to one byte
    // per character would miss row 18.
    EXPECT_EQ(Rebuild(CategoryBoxes{}, QStringLiteral("\u00ff")).viewRows, (QList<int>{18}));
    EXPECT_EQ(Rebuild(CategoryBoxes{}, QStringLiteral("na\u00cfve")).viewRows, (QList<int>{18}));
    // The euro sign has no letter case and must still match itself.
    EXPECT_EQ(Rebuild(CategoryBoxes{}, QStringLiteral("\u20ac")).viewRows, (QList<int>{18}));
    EXPECT_EQ(Rebuild(CategoryBoxes{}, QStringLiteral("\u00e8")).viewRows, (QList<int>{17}));
}

TEST_F(BrowserFixture, MissingMainFileShowsOneLineThatLeadsNowhere) {
    FrequencyDatabase missing;
    // Set by hand, since no loader runs here; the database is otherwise empty.
    missing.mainFileMissing = true;
    const BrowserList list = RebuildList(missing, CategoryBoxes{}, QString(), language);
    EXPECT_EQ(list.lines(missing), QStringList{QStringLiteral("Frequencies.csv NOT found")});
    EXPECT_TRUE(list.viewRows.isEmpty());
    EXPECT_EQ(list.countText, QStringLiteral("Database Entries: 0"));
    EXPECT_EQ(RowOfLine(list, 0), std::nullopt);
    EXPECT_EQ(ClickedDescription(missing, list, 0), std::nullopt);
}

TEST_F(BrowserFixture, ClickShowsDescriptionAndNote) {
    AppendSet(db,
              MakeSet(QStringLiteral("Described"), QStringLiteral("TALO"), QStringLiteral("1"),
                      QStringLiteral("60"), QStringLiteral("What it is"), QStringLiteral("How to use it")));
    const BrowserList list = Rebuild(Only("Check8"));
    ASSERT_EQ(list.viewRows, (QList<int>{8, 17}));
    EXPECT_EQ(ClickedDescription(db, list, 1), QStringLiteral("What it is\nHow to use it"));
    // Lines count from 0 and rows from 1, so the two numbers must not be mixed up.
    EXPECT_EQ(RowOfLine(list, 1), 17);
    // An index before the first line or past the last gives no row rather than a wrong one.
    EXPECT_EQ(RowOfLine(list, -1), std::nullopt);
    EXPECT_EQ(RowOfLine(list, 2), std::nullopt);
}

} // namespace
} // namespace halvex::test
