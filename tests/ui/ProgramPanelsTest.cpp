// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

namespace halvex::test {
namespace {

using ProgramPanelsTest = WindowFixture;

TEST_F(ProgramPanelsTest, DoubleClicksPickAndRemoveSetsAndTheTotalFollows) {
    auto* list = find<QListView>("List1");
    auto* picked = find<QListWidget>("List2");
    EXPECT_EQ(text("Label18"), "Total Run Time 0 minutes");

    DoubleClickRow(list, 0); // Alpha: 727 and 787 for 180 s each
    EXPECT_EQ(text("Label18"), "Total Run Time 6 minutes");
    DoubleClickRow(list, 1); // Beta: 1800 s and 60 s
    DoubleClickRow(list, 0); // the same set again is a second entry
    EXPECT_EQ(text("Label18"), "Total Run Time 43 minutes");
    ASSERT_EQ(picked->count(), 3);
    EXPECT_EQ(picked->item(0)->text(), "Alpha Test (CAFL)");
    EXPECT_EQ(browsing.selection().steps,
              (QStringList{"727;180", "787;180", "2728;1800", "2780;60", "727;180", "787;180"}));

    DoubleClickRow(picked, 1);
    EXPECT_EQ(text("Label18"), "Total Run Time 12 minutes");
    EXPECT_EQ(browsing.selection().names, (QStringList{"Alpha Test (CAFL)", "Alpha Test (CAFL)"}));

    // Every keystroke in a repeat field assembles the program again.
    TypeInto("Text2", "3");
    EXPECT_EQ(text("Label18"), "Total Run Time 36 minutes");
    // More steps than a channel runs: the total is that of the steps that will run, and says so.
    TypeInto("Text2", "20000");
    EXPECT_EQ(browsing.selection().steps.size(), 50000);
    EXPECT_EQ(text("Label18"), "Total Run Time 150000 minutes  (50000 / 80000)");
    TypeInto("Text4", "-1");
    EXPECT_EQ(browsing.selection().steps, QStringList{}) << "a negative program count emits nothing";
    EXPECT_EQ(text("Label18"), "Total Run Time 0 minutes");
}

TEST_F(ProgramPanelsTest, PresetsSetTheirControlsInOrderAndReassemble) {
    DoubleClickRow(find<QListView>("List1"), 0); // 727,787 at 180 s
    find<QRadioButton>("Option2")->setChecked(true);

    Click("Command15"); // "Remote"
    EXPECT_EQ(find<QLineEdit>("Text2")->text(), "2");
    EXPECT_EQ(find<QLineEdit>("Text3")->text(), "4");
    EXPECT_EQ(find<QLineEdit>("Text4")->text(), "0");
    EXPECT_TRUE(find<QCheckBox>("Check13")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("Check6")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(find<QComboBox>("Combo2")->currentIndex(), 1);
    QStringList remote;
    for (int set = 0; set < 4; ++set)
        remote << "727;180"
               << "727;180"
               << "787;180"
               << "787;180";
    EXPECT_EQ(browsing.selection().steps, remote);
    EXPECT_EQ(text("Label18"), "Total Run Time 48 minutes");

    Click("Command6"); // "Plasma"
    EXPECT_TRUE(find<QCheckBox>("Check6")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("Check13")->isChecked());
    EXPECT_EQ(find<QComboBox>("Combo2")->currentIndex(), 0);
    EXPECT_EQ(browsing.selection().steps, (QStringList{"727;180", "787;180"}));
    EXPECT_EQ(window.currentOptions().repeatProgram, "1");
}

TEST_F(ProgramPanelsTest, NumberFieldsAreBroughtIntoRangeWhenLeft) {
    Click("Command10"); // Text5 stands in the Advanced menu
    struct Case {
        const char* field;
        const char* typed;
        const char* left;
    };
    const Case cases[] = {
        {"Text14", "abc", "1"},    {"Text14", "0.5", "1"},
        {"Text14", "2.50", "2.5"}, {"Text11", "150", "99"},
        {"Text11", "0", "1"},      {"Text4", "-3", "0"},
        {"Text4", "0", "0"},       {"Text2", "99999999", "9999999"},
        {"Text3", "1.0", "1"},     {"Text5", "200", "127"},
        {"Text5", "", "1"},
    };
    for (const Case& c : cases) {
        TypeInto(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(find<QLineEdit>(c.field)->text(), c.typed) << "nothing changes while typing";
        Leave(c.field);
        EXPECT_EQ(find<QLineEdit>(c.field)->text(), c.left) << c.field << " left holding " << c.typed;
    }

    // The clamped repeat text assembles the program like any other change.
    DoubleClickRow(find<QListView>("List1"), 0);
    TypeInto("Text2", "0");
    EXPECT_EQ(browsing.selection().steps.size(), 2);
    Leave("Text2");
    EXPECT_EQ(find<QLineEdit>("Text2")->text(), "1");
    EXPECT_EQ(browsing.selection().steps.size(), 2);
}

// A keyboard user tabs through fields on the way to another one: a field left unedited keeps whatever
// the configuration or the program put there (an empty generator count stays "no number given"), and
// only an edit brings the field into its range when it is left.
TEST_F(ProgramPanelsTest, TabbingThroughANumberFieldChangesNothingUntilItIsEdited) {
    struct Case {
        const char* field;
        const char* held;       // put there as the configuration does, then tabbed through
        const char* editedFrom; // put there, then replaced by typing
        const char* typed;
        const char* left;
    };
    const Case cases[] = {
        {"Text14", "0.5", "0.5", "0.5", "1"},  {"Text2", "99999999", "99999999", "99999999", "9999999"},
        {"Text3", "1.0", "1.0", "1.0", "1"},   {"Text4", "2.50", "2.50", "-3", "0"},
        {"Text11", "150", "150", "150", "99"}, {"Text5", "", "3", "", "1"},
        {"Text5", "200", "200", "200", "127"}, {"Text8", "100", "100", "100", "66"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " holding \"" + c.held + "\"");
        auto* field = find<QLineEdit>(c.field);
        // Text5 and Text8 stand in the Advanced menu; the program's fields are reached with it closed,
        // as Tab passes over what the menu covers.
        const bool inMenu = std::string(c.field) == "Text5" || std::string(c.field) == "Text8";
        if (inMenu != find<QWidget>("Command11")->isVisible())
            Click(inMenu ? "Command10" : "Command11");
        // Onto the control before the field, then put the text there while the focus is elsewhere.
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_Backtab);
        QWidget* before = QApplication::focusWidget();
        ASSERT_NE(before, field);
        field->setText(QString::fromLatin1(c.held));
        const int interval = timer.intervalMs();

        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_FALSE(field->hasFocus());
        EXPECT_EQ(field->text(), c.held);
        EXPECT_EQ(timer.intervalMs(), interval) << "the refresh rate stays as it runs";

        field->setText(QString::fromLatin1(c.editedFrom));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->text(), c.left);
    }
    EXPECT_EQ(timer.intervalMs(), 15) << "the edited refresh rate of 66 Hz runs";
}

} // namespace
} // namespace halvex::test
