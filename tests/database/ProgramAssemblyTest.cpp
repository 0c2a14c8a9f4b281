// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseTestSupport.h"

#include "database/DatabaseBrowser.h"
#include "database/ProgramAssembly.h"
#include "database/ProgramOptions.h"

namespace halvex::test {
namespace {

// Checks how picked frequency sets become the step lines of a program and how long that program
// runs. A set goes into a database, PickSet copies its name, row number and frequency text into a
// selection, and AssembleProgram writes the steps into that selection and returns the totals. The
// frequencies thus come from the selection, while the default dwell is read from the database
// through the row number. Repeats fills in the three repeat fields and leaves the other options at
// their defaults. The later tests cover editing the selection, reloading the database, the step
// limit and the precision of the total.
ProgramOptions Repeats(const QString& every, const QString& set, const QString& program) {
    ProgramOptions options;
    options.repeatEachFrequency = every;
    options.repeatEachSet = set;
    options.repeatProgram = program;
    return options;
}

// A set's own repeat fields stay text, as typed in the form, so the cases can include blanks,
// words and fractions.
struct AssemblyCase {
    QString frequencies;
    QString dwell;
    QString every, set, program;
    // Step lines in playing order, each as frequency;seconds. An item without a usable dwell of
    // its own takes the set's: 727=0 with dwell 120 gives 727;120.
    QStringList steps;
    // The minutes as the label shows them: no zero before the point, and two decimals that are
    // cut, not rounded. For .5 s and 1.25 s the sum is 1.75 s, or 0.029 minutes, shown as .02.
    QString minutes;
};

// One set picked; its text and dwell, the repeat fields, the step lines and the minutes shown.
const AssemblyCase kAssemblyCases[] = {
    {"727,787", "180", "1", "1", "0", {"727;180", "787;180"}, "6"},
    {"727,787", "180", "2", "1", "0", {"727;180", "727;180", "787;180", "787;180"}, "12"},
    {"727,787", "180", "1", "2", "0", {"727;180", "787;180", "727;180", "787;180"}, "12"},
    {"727,787", "180", "1", "1", "2", {"727;180", "787;180", "727;180", "787;180"}, "12"},
    {"2728=1800,2780=60", "180", "1", "1", "0", {"2728;1800", "2780;60"}, "31"},
    {"0=3600", "180", "1", "1", "0", {"0;3600"}, "60"},
    {"1604000-1607450=600,2128,2100-2000",
     "180",
     "1",
     "1",
     "0",
     {"1604000-1607450;600", "2128;180", "2100-2000;180"},
     "16"},
    {"727=0", "120", "1", "1", "0", {"727;120"}, "2"},
    {"727 Hz, 787", "180", "1", "1", "0", {"727;180", "787;180"}, "6"},
    {"727=60s", "180", "1", "1", "0", {"727;60"}, "1"},
    {"727=30", "180", "1", "1", "0", {"727;30"}, ".5"},
    {"727=", "180", "1", "1", "0", {"727;180"}, "3"},
    {"=60", "180", "1", "1", "0", {}, "0"},
    // Beyond the table of the form: counts, fractions and spaces.
    {"727,787", "180", "-1", "1", "0", {}, "0"},
    {"727,787", "180", "1", "1", "-1", {}, "0"},
    {"727,787", "180", "0", "abc", "", {"727;180", "787;180"}, "6"},
    {"727", "180", "2.5", "1", "0", {"727;180", "727;180"}, "6"},
    {"727", "180", "3.5", "1", "0", {"727;180", "727;180", "727;180", "727;180"}, "12"},
    {"727", "20", "1", "1", "0", {"727;20"}, ".33"},
    {"727=.5,0=1.25", "180", "1", "1", "0", {"727;.5", "0;1.25"}, ".02"},
    {"7 27 = 6 0 ", "180", "1", "1", "0", {"727;60"}, "1"},
    {"727,,787,", "180", "1", "1", "0", {"727;180", "787;180"}, "6"},
    {"727", " 90 ", "1", "1", "0", {"727;90"}, "1.5"},
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe a
// failing case, so it has to stay in the same namespace as AssemblyCase. It prints the inputs
// only.
void PrintTo(const AssemblyCase& c, std::ostream* os) {
    *os << c.frequencies.toStdString() << " dwell " << c.dwell.toStdString() << " repeats "
        << c.every.toStdString() << "," << c.set.toStdString() << "," << c.program.toStdString();
}

class AssemblyCases : public ::testing::TestWithParam<AssemblyCase> {};

// The repeat counts follow rules that the rows pin down: 0, blank or a word in the first two
// fields counts as one, a negative count gives an empty program, and halves go to the even number,
// so 2.5 plays twice and 3.5 four times. For the whole program, 0 still means one pass here.
TEST_P(AssemblyCases, ExpandsTheSetIntoStepLines) {
    const AssemblyCase& c = GetParam();
    FrequencyDatabase db;
    AppendSet(db, MakeSet(QStringLiteral("Set"), QStringLiteral("CAFL"), c.frequencies, c.dwell));
    ProgramSelection selection;
    // Rows count from 1. Without a picked set the checks below would say nothing, hence the
    // assertion.
    ASSERT_TRUE(PickSet(selection, db, 1));

    const ProgramTotal total =
        AssembleProgram(selection, db, Repeats(c.every, c.set, c.program), EnglishTable());
    EXPECT_EQ(selection.steps, c.steps) << c.frequencies.toStdString();
    EXPECT_EQ(total.Label18, QStringLiteral("Total Run Time ") + c.minutes + QStringLiteral(" minutes"));
    // None of these programs reaches the step limit, so the cut flag and its notice must both stay
    // unset.
    EXPECT_FALSE(total.cut);
    EXPECT_TRUE(total.cutNotice.isEmpty());
}

// A case is named by its place in the table, counted from 0:
// Program/AssemblyCases.ExpandsTheSetIntoStepLines/0 is the first row. Inserting a row shifts the
// names after it.
INSTANTIATE_TEST_SUITE_P(Program, AssemblyCases, ::testing::ValuesIn(kAssemblyCases));

// The list's minutes column and the assembly read a set's default dwell alike: spaces around the number
// are trimmed, any other white space before it makes the dwell read 0 in both.
TEST(DefaultDwell, ListsAndAssemblesTheSameSeconds) {
    // Qt counts the no-break space as white space, so QString::trimmed() would strip it and 60
    // would be read. The rows that use it expect 0, which rules out trimming that way.
    const QChar noBreakSpace(0xA0);
    const struct {
        QString dwell;
        QString minutes; // column 34 of the list line
        QString step;
    } cases[] = {
        {QStringLiteral("60"), QStringLiteral("1"), QStringLiteral("727;60")},
        {QStringLiteral("  120  "), QStringLiteral("2"), QStringLiteral("727;120")},
        {QStringLiteral("180\t"), QStringLiteral("3"), QStringLiteral("727;180")},
        {noBreakSpace + QStringLiteral("60"), QStringLiteral("0"), QStringLiteral("727;0")},
        {QStringLiteral(" ") + noBreakSpace + QStringLiteral("60"), QStringLiteral("0"),
         QStringLiteral("727;0")},
        {QStringLiteral("\t60"), QStringLiteral("0"), QStringLiteral("727;0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwell.toStdString());
        const FrequencySet set =
            MakeSet(QStringLiteral("Set"), QStringLiteral("CAFL"), QStringLiteral("727"), c.dwell);
        // mid() counts from 0, so 33 is column 34. The field is eight characters wide and its
        // padding is trimmed before the comparison.
        EXPECT_EQ(ListLine(set).mid(33, 8).trimmed(), c.minutes);

        // A new database for each case keeps the set at row 1.
        FrequencyDatabase db;
        AppendSet(db, set);
        ProgramSelection selection;
        ASSERT_TRUE(PickSet(selection, db, 1));
        (void)AssembleProgram(selection, db, Repeats("1", "1", "0"), EnglishTable());
        // A default dwell that reads 0 still yields a step, 727;0. That differs from an item's own
        // dwell of 0, which falls back to the default.
        EXPECT_EQ(selection.steps, QStringList{c.step});
    }
}

// Two sets shared by the tests below. One plain pass over both gives 100;60, 200;60, 300;10 and
// 400;30: the 300 carries its own dwell, the others take that of their row. GoogleTest builds a
// new fixture for each test, so changes to the selection don't carry over.
class SelectionFixture : public ::testing::Test {
protected:
    SelectionFixture() {
        AppendSet(db, MakeSet(QStringLiteral("First"), QStringLiteral("CAFL"), QStringLiteral("100,200"),
                              QStringLiteral("60")));
        AppendSet(db, MakeSet(QStringLiteral("Second"), QStringLiteral("bio"), QStringLiteral("300=10,400"),
                              QStringLiteral("30")));
    }
    // The steps land in the fixture's selection, replacing those of an earlier call; only the
    // totals are returned. With default options each item plays once.
    ProgramTotal Assemble(const ProgramOptions& options = {}) {
        return AssembleProgram(selection, db, options, language);
    }

    FrequencyDatabase db;
    ProgramSelection selection;
    LanguageTable language = EnglishTable();
};

TEST_F(SelectionFixture, PickAddsTheThreeEntriesAndRepeatsRunProgramThenSetThenItem) {
    ASSERT_TRUE(PickSet(selection, db, 1));
    ASSERT_TRUE(PickSet(selection, db, 2));
    EXPECT_EQ(selection.names, (QStringList{"First (CAFL)", "Second (bio)"}));
    EXPECT_EQ(selection.rows, (QStringList{"1", "2"}));
    EXPECT_EQ(selection.frequencies, (QStringList{"100,200", "300=10,400"}));

    Assemble(Repeats("2", "2", "2"));
    // One program pass: each item twice in a row, the first set's four lines twice, then the
    // second set's. That is 16 steps, and the program repeat of 2 makes 32.
    const QStringList pass = {"100;60", "100;60", "200;60", "200;60", "100;60", "100;60", "200;60", "200;60",
                              "300;10", "300;10", "400;30", "400;30", "300;10", "300;10", "400;30", "400;30"};
    EXPECT_EQ(selection.steps, pass + pass);
}

TEST_F(SelectionFixture, AFirstSetEndingInEqualsOrSpaceLeavesTheSecondAlone) {
    for (const char* text : {"100=", "100 ", "100=60 ", "100,="}) {
        // The selection is filled by hand, so the odd text belongs to the first entry alone while
        // rows 1 and 2 still supply the dwells of 60 and 30.
        ProgramSelection s;
        s.names = QStringList{"a", "b"};
        s.rows = QStringList{"1", "2"};
        s.frequencies = QStringList{QString::fromLatin1(text), "300,400"};
        AssembleProgram(s, db, {}, language);
        // Guards the mid() below against a negative start. Only the last two steps are compared,
        // because what the first entry expands to is not the point here.
        ASSERT_GE(s.steps.size(), 2) << text;
        EXPECT_EQ(s.steps.mid(s.steps.size() - 2), (QStringList{"300;30", "400;30"})) << text;
    }
}

TEST_F(SelectionFixture, TheSameSetTwiceGivesTwoEntriesAndRemovingOneLeavesTheOther) {
    PickSet(selection, db, 1);
    PickSet(selection, db, 2);
    PickSet(selection, db, 1);
    Assemble();
    EXPECT_EQ(selection.steps, (QStringList{"100;60", "200;60", "300;10", "400;30", "100;60", "200;60"}));

    // RemoveSet takes a position in the selection counted from 0, unlike PickSet, which takes a
    // row number counted from 1. Names, rows and frequencies must lose the same entry, or the rest
    // would be paired with the wrong row.
    ASSERT_TRUE(RemoveSet(selection, 0));
    EXPECT_EQ(selection.names, (QStringList{"Second (bio)", "First (CAFL)"}));
    EXPECT_EQ(selection.rows, (QStringList{"2", "1"}));
    Assemble();
    EXPECT_EQ(selection.steps, (QStringList{"300;10", "400;30", "100;60", "200;60"}));

    // With two entries and two rows these are the nearest values outside both ranges. Each refusal
    // must leave the selection as it was.
    EXPECT_FALSE(RemoveSet(selection, -1));
    EXPECT_FALSE(RemoveSet(selection, 2));
    EXPECT_FALSE(PickSet(selection, db, 3));
    EXPECT_FALSE(PickSet(selection, db, 0));
    EXPECT_EQ(selection.size(), 2);

    ClearSelection(selection);
    // Comparing with a default selection also covers the steps left by the last assembly.
    EXPECT_EQ(selection, ProgramSelection{});
    EXPECT_EQ(Assemble().Label18, QStringLiteral("Total Run Time 0 minutes"));
    EXPECT_FALSE(RemoveSet(selection, 0)) << "double-click on the empty list";
}

// The frequencies stay as picked; the dwell is looked up by row number at every assembly.
TEST_F(SelectionFixture, AfterAReloadEntriesTakeTheDwellOfTheirRowNumberOrLoseTheItemsThatNeedIt) {
    PickSet(selection, db, 1);
    PickSet(selection, db, 2);

    FrequencyDatabase reloaded;
    AppendSet(reloaded, MakeSet(QStringLiteral("Other"), QStringLiteral("ALT"), QStringLiteral("999"),
                                QStringLiteral("15")));
    // Assembling against another database stands for a reload, as the selection keeps row numbers
    // and no link to the sets.
    const ProgramTotal total = AssembleProgram(selection, reloaded, {}, language);
    // Row 1 now has dwell 15; row 2 is gone, so only 300=10 (its own dwell) is left of the second set.
    EXPECT_EQ(selection.steps, (QStringList{"100;15", "200;15", "300;10"}));
    // 15 + 15 + 10 s.
    EXPECT_FLOAT_EQ(total.totalSeconds, 40.0f);

    selection.rows[0] = QStringLiteral("1.5");
    AssembleProgram(selection, reloaded, {}, language);
    EXPECT_EQ(selection.steps, (QStringList{"300;10"}))
        << "a row number that is no whole number names no row";
}

TEST_F(SelectionFixture, HugeRepeatsStopAtTheChannelCapacityAndSayTheProgramWasCut) {
    PickSet(selection, db, 1);
    PickSet(selection, db, 2);
    // The first item alone is repeated more often than the limit of 50,000 steps, so the program
    // never gets to 200 and both its ends are 100;60.
    const ProgramTotal total = Assemble(Repeats("9999999", "9999999", "9999999"));

    ASSERT_EQ(selection.steps.size(), MaxProgramSteps);
    EXPECT_EQ(selection.steps.front(), QStringLiteral("100;60"));
    EXPECT_EQ(selection.steps.back(), QStringLiteral("100;60"));
    EXPECT_TRUE(total.cut);
    // The full length is a product of the counts, held as a double because about 4E+21 does not
    // fit a 64-bit integer. The notice prints it with 15 significant digits.
    EXPECT_DOUBLE_EQ(total.describedSteps, 9999999.0 * 9999999.0 * 9999999.0 * 4.0);
    EXPECT_EQ(total.cutNotice, QStringLiteral("50000 / 3.99999880000012E+21"));
    // What runs is 50,000 steps of 60 s: 50,000 minutes.
    EXPECT_FLOAT_EQ(total.totalSeconds, 3000000.0f);
    EXPECT_EQ(total.Label18, QStringLiteral("Total Run Time 50000 minutes"));
}

TEST_F(SelectionFixture, AProgramOfExactlyTheCapacityIsNotCut) {
    PickSet(selection, db, 1);
    // Two items times 25,000 is 50,000, exactly the limit. The second program pass below doubles
    // it to 100,000 and only then is the program cut.
    const ProgramTotal exact = Assemble(Repeats("25000", "1", "1"));
    EXPECT_EQ(selection.steps.size(), MaxProgramSteps);
    EXPECT_FALSE(exact.cut);

    const ProgramTotal over = Assemble(Repeats("25000", "1", "2"));
    EXPECT_EQ(selection.steps.size(), MaxProgramSteps);
    EXPECT_TRUE(over.cut);
    EXPECT_EQ(over.cutNotice, QStringLiteral("50000 / 100000"));
}

TEST_F(SelectionFixture, HugeRepeatsOfSetsThatEmitNothingFinishAtOnce) {
    ProgramSelection empty;
    empty.names = QStringList{"a"};
    // The database has no row 7, so there is no default dwell, and neither item of the text gives
    // a step.
    empty.rows = QStringList{"7"};
    empty.frequencies = QStringList{"=60,abc"};
    // The repeats multiply to about 1E+21 rounds. Looping through them without any step to reach
    // the limit would never end in practice.
    const ProgramTotal total = AssembleProgram(empty, db, Repeats("9999999", "9999999", "9999999"), language);
    EXPECT_TRUE(empty.steps.isEmpty());
    EXPECT_FALSE(total.cut);
}

TEST(ProgramTotal, TotalIsAddedUpInSinglePrecision) {
    // 0.1 s steps: a single-precision running sum drifts away from the exact 1000 s.
    FrequencyDatabase db;
    AppendSet(db, MakeSet(QStringLiteral("Fine"), QStringLiteral("CAFL"), QStringLiteral("1=.1")));
    ProgramSelection selection;
    PickSet(selection, db, 1);
    const ProgramTotal total = AssembleProgram(selection, db, Repeats("10000", "1", "1"), EnglishTable());
    float expected = 0.0f;
    // Repeats the expected arithmetic: each addition is done in double precision and rounded back
    // to float at once. Adding in another way ends on a different value and fails the exact
    // comparison.
    for (int i = 0; i < 10000; ++i)
        expected = float(double(expected) + 0.1);
    EXPECT_EQ(total.totalSeconds, expected);
    // Makes sure the drift is there at all; otherwise an exact total would pass the check above
    // too.
    EXPECT_NE(double(total.totalSeconds), 1000.0);
}

} // namespace
} // namespace halvex::test
