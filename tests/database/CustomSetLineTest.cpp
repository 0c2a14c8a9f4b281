// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseTestSupport.h"

#include "database/CustomSetLine.h"
#include "database/DatabaseBrowser.h"
#include "database/DatabaseLoader.h"
#include "database/ProgramAssembly.h"
#include "database/ProgramOptions.h"
#include "database/ProgramSelection.h"

#include <QTemporaryDir>

namespace halvex::test {
namespace {

// One row of the table below. The error decides how much of the row counts: with None the test
// goes on to compare the cleaned fields and the written line, with any other value those two stay
// default-constructed and are not looked at.
struct CustomCase {
    CustomSet typed;
    CustomSetField error;
    CustomSet cleaned; // what the fields show before the window hides (when there is no error)
    QString line;
};

// The four texts of a set are name, frequencies, dwell and description, while the line puts the
// description before the frequencies. A pasted break becomes a space in name and description but a
// comma in the frequencies, with CR LF counting as one break: "727,\n787" gives "727,,787", one
// comma typed and one from the break. The accepted rows also feed the reload test below, so adding
// or moving one changes its row numbers.
const CustomCase kCustomCases[] = {
    {{"My set", "727,787=60", "180", ""},
     CustomSetField::None,
     {"My set", "727,787=60", "180", ""},
     "\"My set\",CUST,,\"\",\"727,787=60\",,,180"},
    {{"My \"big\" *set*", "*727*,\"787\"", "60", "say \"hi\", twice*"},
     CustomSetField::None,
     {"My big set", "727,787", "60", "say hi, twice"},
     "\"My big set\",CUST,,\"say hi, twice\",\"727,787\",,,60"},
    // Pasted line breaks: the set stays one line of the file, and each line of frequencies an item.
    {{"Two\r\nlines", "727,\n787\r\n100\r200", "60", "first line\r\nsecond \"line\"\rthird"},
     CustomSetField::None,
     {"Two lines", "727,,787,100,200", "60", "first line second line third"},
     "\"Two lines\",CUST,,\"first line second line third\",\"727,,787,100,200\",,,60"},
    {{"Ninety", "440", "90s", "d"},
     CustomSetField::None,
     {"Ninety", "440", "90s", "d"},
     "\"Ninety\",CUST,,\"d\",\"440\",,,90s"},
    {{"", "", "", ""}, CustomSetField::Name, {}, {}},
    {{"Name", "", "0", ""}, CustomSetField::Frequencies, {}, {}},
    {{"Name", "727", "", ""}, CustomSetField::Dwell, {}, {}},
    {{"Name", "727", "0", ""}, CustomSetField::Dwell, {}, {}},
    {{"Name", "727", "ninety", ""}, CustomSetField::Dwell, {}, {}},
    {{"Name", "727", "-5", ""}, CustomSetField::Dwell, {}, {}},
    {{"Name", "727", "90,5", ""}, CustomSetField::Dwell, {}, {}},
    {{"Name", "727", "90\"", ""}, CustomSetField::Dwell, {}, {}},
    {{"Name", "727", "90\r\n", ""}, CustomSetField::Dwell, {}, {}},
};

// GoogleTest finds this overload through the namespace of CustomCase, so the two must stay in the
// same one; without it a failing case prints as raw bytes.
void PrintTo(const CustomCase& c, std::ostream* os) {
    *os << "name \"" << c.typed.name.toStdString() << "\" dwell \"" << c.typed.dwell.toStdString() << "\"";
}

class CustomSetCases : public ::testing::TestWithParam<CustomCase> {};

// The check stops at the first bad field in the order name, frequencies, dwell: four empty texts
// report Name, and empty frequencies with a dwell of "0" report Frequencies.
TEST_P(CustomSetCases, ChecksInOrderCleansAndWritesOneLine) {
    const CustomCase& c = GetParam();
    // The check gets the text as typed, before any cleaning, so a dwell of 90 followed by a quote
    // or a line break is refused and not trimmed to 90.
    EXPECT_EQ(CheckCustomSet(c.typed), c.error)
        << c.typed.name.toStdString() << " " << c.typed.dwell.toStdString();
    if (c.error != CustomSetField::None)
        return;
    // CleanCustomSet changes its argument in place and the parameter is const, hence the copy.
    CustomSet set = c.typed;
    CleanCustomSet(set);
    EXPECT_EQ(set, c.cleaned);
    EXPECT_EQ(CustomSetLine(set), c.line);
}

INSTANTIATE_TEST_SUITE_P(CustomEntry, CustomSetCases, ::testing::ValuesIn(kCustomCases));

TEST(CustomSetLine, ErrorFieldsAreNamedByTheirControls) {
    EXPECT_EQ(CustomSetControl(CustomSetField::Name), QStringLiteral("Text7"));
    EXPECT_EQ(CustomSetControl(CustomSetField::Frequencies), QStringLiteral("Text8"));
    EXPECT_EQ(CustomSetControl(CustomSetField::Dwell), QStringLiteral("Text9"));
    // None belongs to no control, so its name is empty.
    EXPECT_TRUE(CustomSetControl(CustomSetField::None).isEmpty());
}

// Every accepted set, written and reloaded, is one more row that the Custom box shows.
TEST(CustomSetLine, WrittenSetsLoadBackAsTheLastRows) {
    QTemporaryDir dir;
    // This set takes row 1, so the custom sets start at row 2.
    WriteCatalogue(dir.filePath(QStringLiteral("Frequencies.csv")),
                   {QStringLiteral("Base,CAFL,,d,\"727\",,,180")});
    for (const CustomCase& c : kCustomCases) {
        if (c.error != CustomSetField::None)
            continue;
        CustomSet set = c.typed;
        CleanCustomSet(set);
        ASSERT_EQ(AppendCustomSetLine(dir.path(), CustomSetLine(set)), FileError::None);
    }
    // Nothing but the appends above could have made this file, so a first set creates it.
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("custom.csv"))));

    // No message is scripted, so one shown during the load fails the test.
    ScriptedDialogs dialogs;
    FrequencyDatabase db;
    EXPECT_EQ(LoadDatabase(db, dir.path(), EnglishTable(), dialogs).outcome,
              DatabaseLoadResult::Outcome::Complete);
    // One base set plus the four accepted cases. It has to be an ASSERT, since the lines below
    // dereference rows up to 5.
    ASSERT_EQ(db.count(), 5);
    EXPECT_EQ(db.row(2)->name, QStringLiteral("My set"));
    EXPECT_EQ(db.row(2)->frequencies, QStringLiteral("727,787=60"));
    EXPECT_EQ(db.row(2)->description, QString());
    EXPECT_EQ(db.row(3)->description, QStringLiteral("say hi, twice"));
    EXPECT_EQ(db.row(4)->description, QStringLiteral("first line second line third"));
    EXPECT_EQ(db.row(5)->dwell, QStringLiteral("90s")); // a set written after the pasted lines

    // Check9 is the box that shows CUST rows; row 1 is CAFL and stays out of the view.
    CategoryBoxes customOnly = CategoryBoxes::NoneTicked();
    customOnly.Check9 = true;
    EXPECT_EQ(RebuildList(db, customOnly, QString(), EnglishTable()).viewRows, (QList<int>{2, 3, 4, 5}));
}

// The line is safe even for texts that were not cleaned first.
TEST(CustomSetLine, NoTextEndsItsQuotesOrItsLine) {
    // CleanCustomSet is left out on purpose. In the description the quotes go, the comma between
    // them stays and the CR turns into a space, which gives "x,y ".
    EXPECT_EQ(CustomSetLine({"A \"B\"\nC", "1\r\n2", "60", "x\",\"y\r"}),
              "\"A B C\",CUST,,\"x,y \",\"1,2\",,,60");
}

// The pasted column runs as one step per line, each a frequency that was on a line of its own.
TEST(CustomSetLine, APastedColumnOfFrequenciesRunsOneStepPerLine) {
    // The second column ends in a break and the third has a doubled one. Both leave an empty item
    // in the frequencies, which must not become a step.
    const QString columns[] = {"100\n200\n300", "100\r\n200\r\n300\r\n", "100\r200\r\r300"};
    for (const QString& column : columns) {
        SCOPED_TRACE(column.toStdString());
        QTemporaryDir dir;
        // The main file is empty but has to exist: without it the load would not read the custom
        // sets at all.
        WriteCatalogue(dir.filePath(QStringLiteral("Frequencies.csv")), {});
        CustomSet set{"Column", column, "60", ""};
        ASSERT_EQ(CheckCustomSet(set), CustomSetField::None);
        CleanCustomSet(set);
        ASSERT_EQ(AppendCustomSetLine(dir.path(), CustomSetLine(set)), FileError::None);

        ScriptedDialogs dialogs;
        FrequencyDatabase db;
        (void)LoadDatabase(db, dir.path(), EnglishTable(), dialogs);
        ASSERT_EQ(db.count(), 1);
        ProgramSelection selection;
        ASSERT_TRUE(PickSet(selection, db, 1));
        (void)AssembleProgram(selection, db, {}, EnglishTable());
        // Each step is a frequency and its dwell; no item has a dwell of its own, so the 60 of the
        // set goes to all three.
        EXPECT_EQ(selection.steps, QStringList({"100;60", "200;60", "300;60"}));
    }
}

TEST(CustomSetLine, AppendsToTheCustomFileWhateverItsLetterCase) {
    QTemporaryDir dir;
    WriteCatalogue(dir.filePath(QStringLiteral("Custom.CSV")), {QStringLiteral("Old,CUST,,,\"1\",,,1")});
    ASSERT_EQ(AppendCustomSetLine(dir.path(), QStringLiteral("\"New\",CUST,,\"\",\"2\",,,2")),
              FileError::None);
    QFile file(dir.filePath(QStringLiteral("Custom.CSV")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing bytes shows that the old line is untouched and that the new one ends in CR LF,
    // ready for the next append.
    EXPECT_EQ(file.readAll(), QByteArray("Old,CUST,,,\"1\",,,1\r\n\"New\",CUST,,\"\",\"2\",,,2\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("Custom.CSV")}))
        << "no second file beside the operator's";
}

} // namespace
} // namespace halvex::test
