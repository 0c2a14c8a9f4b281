// SPDX-License-Identifier: GPL-3.0-or-later
// The search's quick paths (letter masks, one pass over the side-by-side rows, the padding after the
// last row, narrowing by a remembered result, rows whose upper case leaves the code page) against the
// plain rule: a row shows when its whole raw line, upper-cased, holds the upper-cased search text.
#include "DatabaseTestSupport.h"

#include "database/DatabaseBrowser.h"
#include "support/TextFile.h"

namespace halvex::test {
namespace {

class CatalogueSearch : public ::testing::Test {
protected:
    CatalogueSearch() {
        // Filler rows first, so that the rarer texts below are found in a small share of the rows and a
        // remembered result narrows the next search.
        for (int i = 0; i < 120; ++i)
            Add(QStringLiteral("Filler %1").arg(i), QStringLiteral("CAFL"),
                QStringLiteral("a longer description that runs past one block of the search"));
        // Every byte of the code page that a field may hold, lower and upper case, three to a row.
        for (int b = 0x20; b <= 0xFF; b += 3) {
            QByteArray bytes;
            for (int c = b; c < b + 3 && c <= 0xFF; ++c) {
                if (c != '"' && c != ',' && c != '*')
                    bytes.append(char(c));
            }
            Add(QStringLiteral("Bytes ") + DecodeWindows1252(bytes), QStringLiteral("BIO"), QString());
        }
        Add(QStringLiteral("Stra\u00dfe"), QStringLiteral("ALT"), QStringLiteral("ends in SS"));
        Add(QStringLiteral("\u00b5s pulse"), QStringLiteral("KHZ"), QStringLiteral("micro"));    // leaves
        Add(QStringLiteral("\u0192 florin"), QStringLiteral("KHZ"), QStringLiteral("function")); // leaves
        Add(QStringLiteral("\u00ff umlaut"), QStringLiteral("VEGA"), QStringLiteral("stays"));   // to 0x9F
        Add(QStringLiteral("Unknown code"), QStringLiteral("XYZ"), QStringLiteral("pulse"));
        // A text at the very end of a line, and one that would only run over into the next row.
        Add(QStringLiteral("End"), QStringLiteral("cafl"), QStringLiteral("next"), QStringLiteral("7654321"));
        Add(QStringLiteral("Next"), QStringLiteral("QX"), QStringLiteral("y"), QStringLiteral("4321"));
    }

    void Add(const QString& name, const QString& code, const QString& description,
             const QString& dwell = QStringLiteral("180")) {
        AppendSet(db, MakeSet(name, code, QStringLiteral("727,787=60"), dwell, description));
    }

    QList<int> PlainRule(const QString& text) const {
        QList<int> rows;
        for (int n = 1; n <= db.count(); ++n) {
            const FrequencySet set = *db.row(n);
            if (CategoryBoxOf(set.category) >= 0 && set.line.toUpper().contains(text.toUpper()))
                rows.append(n);
        }
        return rows;
    }
    QList<int> Search(const QString& text) const {
        return RebuildList(db, CategoryBoxes{}, text, language).viewRows;
    }

    FrequencyDatabase db;
    LanguageTable language = EnglishTable();
};

TEST_F(CatalogueSearch, ShowsTheRowsOfThePlainRuleTypedAndAlone) {
    const QStringList texts = {
        QStringLiteral("a longer description"),
        QStringLiteral("filler 11"),
        QStringLiteral("STRASSE"),
        QStringLiteral("stra\u00dfe"),
        QStringLiteral("\u00b5S PULSE"),
        QStringLiteral("\u039cs"),
        QStringLiteral("\u0191 FLORIN"),
        QStringLiteral("\u0178 UMLAUT"),
        QStringLiteral("\u00ff"),
        QStringLiteral("pulse"),
        QStringLiteral("7654321"),
        QStringLiteral("654321\"N"),
        QStringLiteral("4321NEXT"),
        QStringLiteral("\u00e9\u00ea"),
        QStringLiteral("\u00c9\u00ca"),
        QStringLiteral("\"bytes "),
        QStringLiteral("~"),
        QStringLiteral("\u20ac"),
        QStringLiteral("q"),
        QStringLiteral("zz"),
        QStringLiteral(",cafl,"),
    };
    for (const QString& text : texts) {
        // Typed a character at a time: each search may narrow the one before.
        for (qsizetype k = 1; k <= text.size(); ++k)
            EXPECT_EQ(Search(text.left(k)), PlainRule(text.left(k))) << text.left(k).toStdString();
        // Deleted again, a character at a time: each search is one remembered before.
        for (qsizetype k = text.size() - 1; k >= 1; --k)
            EXPECT_EQ(Search(text.left(k)), PlainRule(text.left(k))) << text.left(k).toStdString();
        // And on its own.
        db.forgetSearches();
        EXPECT_EQ(Search(text), PlainRule(text)) << text.toStdString();
    }
    // Each byte of the code page, as one character.
    for (int b = 0x20; b <= 0xFF; ++b) {
        const QString text = DecodeWindows1252(QByteArray(1, char(b)));
        EXPECT_EQ(Search(text), PlainRule(text)) << b;
    }
    EXPECT_EQ(Search(QStringLiteral("\u039cS PULSE")).size(), 1) << "the upper case of the micro sign";
    EXPECT_EQ(Search(QStringLiteral("STRASSE")).size(), 1);
    EXPECT_TRUE(Search(QStringLiteral("4321NEXT")).isEmpty())
        << "a text never runs from one row into the next";
}

// The search text in the forms the rows are kept in: the code page's bytes of its upper case, or none.
TEST(UpperSearchText, TakesTheCodePageBytesOfItsUpperCase) {
    struct Case {
        QString text;
        bool inCodePage;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("Abc 7"), true, "ABC 7"},
        {QStringLiteral("stra\u00dfe"), true, "STRASSE"},
        {QStringLiteral("\u00ff"), true, "\x9f"}, // to the capital that the code page holds at 0x9F
        {QStringLiteral("\u20ac \u00e9"), true, "\x80 \xc9"},
        {QStringLiteral("\u00b5"), false, ""}, // to a Greek capital
        {QStringLiteral("a\u0192"), false, ""},
    };
    for (const Case& c : cases) {
        const UpperText upper(c.text);
        EXPECT_EQ(upper.wide(), c.text.toUpper());
        EXPECT_EQ(upper.inCodePage(), c.inCodePage) << c.text.toStdString();
        EXPECT_EQ(upper.bytes(), c.bytes) << c.text.toStdString();
    }
}

TEST_F(CatalogueSearch, ANewRowForgetsTheRememberedSearches) {
    ASSERT_EQ(Search(QStringLiteral("pulse")).size(), 1);
    Add(QStringLiteral("Another pulse"), QStringLiteral("BIO"), QString());
    EXPECT_EQ(Search(QStringLiteral("pulse")).size(), 2);
}

} // namespace
} // namespace halvex::test
