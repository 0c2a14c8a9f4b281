// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "ui/DatabasePanel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>

namespace halvex::test {
namespace {

using DatabasePanelTest = WindowFixture;

TEST_F(DatabasePanelTest, CategoryBoxesAndPlusMinusFilterTheList) {
    const QStringList all = {"Alpha Test", "Beta Test", "Gamma", "Delta", "Zeta 727"};
    EXPECT_EQ(ListedNames(), all) << "every box is ticked at start; XYZ has no box";

    Click("Command5"); // "-"
    EXPECT_EQ(ListedNames(), QStringList{});
    // Six rows are the five listed names and XYZ, which no box can show.
    EXPECT_EQ(text("Label3"), "Database Entries: 6") << "the count is of loaded rows, not of shown ones";

    struct Step {
        const char* box;
        QStringList shown;
    };
    // The steps build on one another, starting from the empty list that "-" left, so their order
    // matters. Check1 comes twice: the first click adds Alpha Test and Gamma, the second takes
    // them away and leaves Delta, which Check9 brought in.
    const Step steps[] = {
        {"Check1", {"Alpha Test", "Gamma"}},          // CAFL, whatever the case of the code
        {"Check9", {"Alpha Test", "Gamma", "Delta"}}, // Custom shows ODD too
        {"Check1", {"Delta"}},                        // unticking hides again
        {"Check2", {"Beta Test", "Delta"}},
    };
    for (const Step& s : steps) {
        Click(s.box);
        EXPECT_EQ(ListedNames(), s.shown) << "after clicking " << s.box;
    }

    Click("Command18"); // "+"
    EXPECT_EQ(ListedNames(), all);
    // "+" must tick the ten boxes themselves, not only fill the list.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(window.databasePanel()->box(i)->isChecked());
}

TEST_F(DatabasePanelTest, SearchRebuildsTheListAfterEveryCharacter) {
    auto* search = find<QLineEdit>("Text1");
    search->setFocus();
    struct Key {
        char typed;
        QStringList shown;
    };
    // The search looks at the whole raw line, frequencies and names alike, without regard to case.
    const Key keys[] = {
        {'7', {"Alpha Test", "Beta Test", "Zeta 727"}},
        {'2', {"Alpha Test", "Beta Test", "Zeta 727"}},
        {'7', {"Alpha Test", "Zeta 727"}},
        {',', {"Alpha Test"}},
    };
    // The typed text grows from key to key. At "72" Beta Test still matches, "727" drops it, and
    // "727," leaves Alpha Test alone, since the 727 in the name Zeta 727 has no comma behind it.
    for (const Key& k : keys) {
        QTest::keyClick(search, k.typed);
        EXPECT_EQ(ListedNames(), k.shown) << "after typing " << search->text().toStdString();
    }
    // The field is emptied first, or "zeta" would be added to "727," and match nothing.
    search->clear();
    QTest::keyClicks(search, "zeta");
    EXPECT_EQ(ListedNames(), QStringList{"Zeta 727"});

    Click("Command2"); // "Clear Search"
    EXPECT_EQ(search->text(), "");
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(ListedNames().size(), 5);
}

TEST_F(DatabasePanelTest, ClickingALineShowsItsDescription) {
    auto* list = find<QListView>("List1");
    ClickRow(list, 1);
    // The label joins two parts with a line break, which stays when the second part is empty, as
    // here; row 0 has both.
    EXPECT_EQ(text("Label17"), "Desc B\n");
    ClickRow(list, 0);
    EXPECT_EQ(text("Label17"), "Desc A\nNote A");
    // The keyboard moves the selection the same way.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(text("Label17"), "Desc B\n");
}

TEST_F(DatabasePanelTest, ReloadDatabaseReadsTheEditedFileAgain) {
    WriteCatalogue("\"Only One\",PROV,1,\"D\",\"100\",,,60\r\n");
    Click("Command10"); // the Advanced menu holds the button
    Click("Command17");
    EXPECT_EQ(ListedNames(), QStringList{"Only One"});
    EXPECT_EQ(text("Label3"), "Database Entries: 1");
    EXPECT_TRUE(find("Command17")->isEnabled());

    QFile::remove(folder.filePath(QStringLiteral("Frequencies.csv")));
    Click("Command17");
    EXPECT_EQ(browsing.browserList().lines(browsing.database()), QStringList{"Frequencies.csv NOT found"});
    DoubleClickRow(find<QListView>("List1"), 0);
    EXPECT_EQ(browsing.selection().size(), 0) << "the not-found line picks nothing";
}

// The list lays its lines out at one size without making a text of each: the height of one line and the
// width of the longest, whichever line that is, so the horizontal scroll still reaches its end.
TEST_F(DatabasePanelTest, EveryLineTakesTheSizeOfTheLongest) {
    QByteArray catalogue = "\"Short\",PROV,1,\"D\",\"100\",,,60\r\n";
    QByteArray frequencies;
    for (int i = 0; i < 60; ++i)
        frequencies += (i ? "," : "") + QByteArray::number(100000 + i);
    catalogue += "\"Long\",BIO,2,\"D\",\"" + frequencies + "\",,,60\r\n";
    WriteCatalogue(catalogue.constData());
    browsing.ReloadDatabase();

    auto* list = find<QListView>("List1");
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_TRUE(list->uniformItemSizes());
    const QString longest = ListLineOf(browsing.database(), browsing.browserList(), 1);
    ASSERT_EQ(longest.size(), 41 + frequencies.size());
    const QSize size = list->model()->index(0, 0).data(Qt::SizeHintRole).toSize();
    EXPECT_GE(size.width(), list->fontMetrics().horizontalAdvance(longest));
    EXPECT_EQ(size.height(), list->sizeHintForIndex(list->model()->index(1, 0)).height());

    window.show();
    QCoreApplication::processEvents();
    EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(),
              list->fontMetrics().horizontalAdvance(longest));
}

} // namespace
} // namespace halvex::test
