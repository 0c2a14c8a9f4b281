// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogs.h"

#include "database/DatabaseLoader.h"
#include "i18n/LanguageTable.h"
#include "operations/Browsing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex::test {
namespace {

// The window as plain values. Each crossing from the browsing into it is counted, so that a test sees
// what one operator event costs; what it was last shown stays for the assertions.
class FakeBrowsingView : public BrowsingView {
public:
    BrowseFilter browseFilter() const override {
        ++crossings;
        return filter;
    }
    // Const like browseFilter(), yet it counts: a needless second read of the options is as much a
    // failure for these tests as a needless redraw.
    ProgramOptions currentOptions() const override {
        ++crossings;
        return options;
    }
    void showBrowseList(const FrequencyDatabase& database, const BrowserList& list) override {
        ++crossings;
        lines = list.lines(database);
        countText = list.countText;
        // Keeps the button's state at the moment the list arrives. By the time a test can look,
        // the reload has finished and the button is enabled again, so the final state alone could
        // not show that it was ever disabled.
        reloadEnabledWhileShown = reloadEnabled;
    }
    void showDescription(const QString& text) override {
        ++crossings;
        description = text;
    }
    void showAssembly(const QStringList& shownNames, const QString& shownTotal, const QString& tip) override {
        ++crossings;
        names = shownNames;
        total = shownTotal;
        totalToolTip = tip;
    }
    void setReloadEnabled(bool enabled) override {
        ++crossings;
        reloadEnabled = enabled;
    }

    BrowseFilter filter;
    ProgramOptions options;
    // Mutable because the two const readers count as well. Tests set it to 0 just before the event
    // they measure.
    mutable int crossings = 0;
    QStringList lines, names;
    QString countText, description, total, totalToolTip;
    bool reloadEnabled = true;
    // Starts as true, so a test that expects false passes only if a list was shown while the
    // button was disabled.
    bool reloadEnabledWhileShown = true;
};

// Each test gets its own folder with a database of three rows. Nothing is loaded until the test
// calls ReloadDatabase(), because the browsing is constructed before the constructor body writes
// the file.
class BrowsingTest : public ::testing::Test {
protected:
    BrowsingTest() {
        language.setText(u"MSG6", QStringLiteral("Database Entries"));
        language.setText(u"MSG7", QStringLiteral("Total Run Time"));
        language.setText(u"MSG8", QStringLiteral("minutes"));
        // With these ten boxes ticked and no search text, all three rows are listed, so a test
        // narrows the list by its search text alone.
        for (int i = 0; i < 10; ++i)
            view.filter.boxes.setTicked(i, true);
        QFile file(folder.filePath(QStringLiteral("Frequencies.csv")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The last column is the seconds for each frequency, and the totals below rest on it:
        // Alpha has two frequencies of 180 s, 6 minutes; Beta one of 60 s, 1 minute; Gamma one of
        // 120 s, 2 minutes.
        file.write("\"Alpha Test\",CAFL,1,\"Desc A\",\"727,787\",,,180\r\n"
                   "\"Beta Test\",BIO,2,\"Desc B\",\"880\",,,60\r\n"
                   "\"Gamma 727\",KHZ,3,\"Desc G\",\"1000\",,,120\r\n");
    }

    QTemporaryDir folder;
    LanguageTable language;
    ScriptedDialogs dialogs;
    FakeBrowsingView view;
    // Declared last, since members are initialised in order and this one is built from the four
    // above it.
    Browsing browsing{language, dialogs, view, folder.path()};
};

TEST_F(BrowsingTest, AKeystrokeReadsTheFilterOnceAndShowsTheListOnce) {
    browsing.ReloadDatabase();
    ASSERT_EQ(view.lines.size(), 3);
    EXPECT_EQ(view.countText, "Database Entries: 3");

    view.crossings = 0;
    view.filter.searchText = QStringLiteral("727");
    browsing.RebuildDatabaseList();
    // One crossing reads the filter, the other shows the list; the rows come from what
    // ReloadDatabase() loaded.
    EXPECT_EQ(view.crossings, 2);
    // Alpha matches through its frequencies "727,787", Gamma through its name; Beta has 727 in
    // neither.
    ASSERT_EQ(view.lines.size(), 2) << "the search text matches the name and the frequencies";
    EXPECT_TRUE(view.lines[0].startsWith("Alpha Test"));
    EXPECT_TRUE(view.lines[1].startsWith("Gamma 727"));
    EXPECT_EQ(view.countText, "Database Entries: 3") << "the count is of the loaded rows, not the shown";
}

TEST_F(BrowsingTest, ADoubleClickPicksTheSetOfThatLineAndShowsTheTotalOnce) {
    browsing.ReloadDatabase();
    view.filter.searchText = QStringLiteral("727");
    browsing.RebuildDatabaseList();

    view.crossings = 0;
    browsing.PickLine(1); // the second line shown: Gamma, the third row
    EXPECT_EQ(view.crossings, 2) << "the options read once, the selection and the total shown once";
    EXPECT_EQ(view.names, QStringList{"Gamma 727 (KHZ)"});
    EXPECT_EQ(browsing.selection().steps, QStringList{"1000;120"});
    EXPECT_EQ(view.total, "Total Run Time 2 minutes");
    EXPECT_EQ(view.totalToolTip, QString());

    // No line, a line past the end: nothing is picked and nothing shown.
    view.crossings = 0;
    // The filter leaves two lines, 0 and 1, so 2 is the first past the end although the database
    // has a third row.
    for (int line : {-1, 2}) {
        browsing.PickLine(line);
        EXPECT_EQ(browsing.selection().size(), 1) << line;
    }
    EXPECT_EQ(view.crossings, 0);
}

TEST_F(BrowsingTest, ClickedLinesShowTheirDescriptionAndEntriesLeaveTheSelection) {
    browsing.ReloadDatabase();
    browsing.ClickLine(1);
    // A click only describes the line. It adds nothing to the selection, which holds just the
    // three picks made below.
    EXPECT_EQ(view.description, "Desc B\n");
    // Alpha is picked twice on purpose: a set may stand in the selection more than once.
    for (int line : {0, 1, 0})
        browsing.PickLine(line);
    ASSERT_EQ(view.names, (QStringList{"Alpha Test (CAFL)", "Beta Test (BIO)", "Alpha Test (CAFL)"}));

    // Removal goes by position, not by name: entry 1 is Beta, and both Alphas stay. The total
    // becomes 6 + 6 = 12 minutes.
    browsing.RemoveEntry(1);
    EXPECT_EQ(view.names, (QStringList{"Alpha Test (CAFL)", "Alpha Test (CAFL)"}));
    EXPECT_EQ(view.total, "Total Run Time 12 minutes");
    view.crossings = 0;
    browsing.RemoveEntry(5);
    EXPECT_EQ(view.crossings, 0) << "an entry past the end removes nothing";

    browsing.ClearSelectedPrograms();
    EXPECT_EQ(view.names, QStringList{});
    EXPECT_EQ(view.total, "Total Run Time 0 minutes");
}

TEST_F(BrowsingTest, ACutProgramSaysSoBesideTheTotalAndInItsToolTip) {
    browsing.ReloadDatabase();
    browsing.PickLine(0);
    // Two frequencies repeated 40000 times would make 80000 steps. The program is cut at 50000,
    // and the total counts only those kept: 50000 * 180 s / 60 = 150000 minutes.
    view.options.repeatEachFrequency = QStringLiteral("40000");
    browsing.Reassemble();
    EXPECT_EQ(browsing.selection().steps.size(), 50000);
    EXPECT_EQ(view.total, "Total Run Time 150000 minutes  (50000 / 80000)");
    EXPECT_EQ(view.totalToolTip, view.total);

    view.options.repeatEachFrequency = QStringLiteral("1");
    browsing.Reassemble();
    EXPECT_EQ(view.total, "Total Run Time 6 minutes");
    EXPECT_EQ(view.totalToolTip, QString()) << "the tooltip goes with the cut";
}

TEST_F(BrowsingTest, ReloadFromTheMenuReadsTheFileAgainWithTheButtonDisabledMeanwhile) {
    browsing.ReloadDatabase();
    QFile file(folder.filePath(QStringLiteral("Frequencies.csv")));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\"Delta\",ODD,4,\"Desc D\",\"333\",,,120\r\n");
    // Closing writes out the buffered row, so the reload below can find it in the file.
    file.close();

    browsing.ReloadFromMenu();
    EXPECT_EQ(view.lines.size(), 4);
    EXPECT_EQ(view.countText, "Database Entries: 4");
    EXPECT_FALSE(view.reloadEnabledWhileShown);
    EXPECT_TRUE(view.reloadEnabled);
}

} // namespace
} // namespace halvex::test
