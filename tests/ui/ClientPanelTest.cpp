// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "ui/ChannelIdentifier.h"

#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>

namespace halvex::test {
namespace {

using ClientPanelTest = WindowFixture;

// Drives the client fields, their clear buttons and the channel identifier window through the
// fixture's real widgets, then compares what the widgets show with the state in browsing and
// engine. The clear test runs one table of cases, refilling all the fields before each click. The
// paste test sends the same clipboard text to the one-line fields and to the notes. The identifier
// test sets channel names directly in the engine and reopens the window to see them listed afresh.
TEST_F(ClientPanelTest, ClearButtonsEmptyTheirFieldsAndMoveTheFocus) {
    struct Case {
        const char* button;
        bool names, emails, notes, programs; // what is left afterwards
        const char* focus;
    };
    const Case cases[] = {
        {"Command4", false, true, true, true, "Text7"},     {"Command24", true, false, true, true, "Text13"},
        {"Command21", true, true, false, true, "Text6"},    {"Command22", true, true, true, false, "Text6"},
        {"Command23", false, false, false, false, "Text7"},
    };
    for (const Case& c : cases) {
        find<QLineEdit>("Text7")->setText("Ann Example");
        find<QLineEdit>("Text13")->setText("ann@example.org");
        find<QPlainTextEdit>("Text6")->setPlainText("First visit");
        // A program kept by the round before would otherwise make the count in List2 two after the
        // double click, and the check below expects exactly one.
        browsing.ClearSelectedPrograms();
        DoubleClickRow(find<QListView>("List1"), 0);
        // Moves the focus away from the target fields first. The Command21 and Command22 rounds
        // both expect Text6, so a focus left there would pass without any move.
        find("List1")->setFocus();

        Click(c.button);
        EXPECT_EQ(!find<QLineEdit>("Text7")->text().isEmpty(), c.names) << c.button;
        EXPECT_EQ(!find<QLineEdit>("Text13")->text().isEmpty(), c.emails) << c.button;
        EXPECT_EQ(!find<QPlainTextEdit>("Text6")->toPlainText().isEmpty(), c.notes) << c.button;
        EXPECT_EQ(find<QListWidget>("List2")->count() == 1, c.programs) << c.button;
        EXPECT_EQ(browsing.selection().steps.isEmpty(), !c.programs) << c.button;
        EXPECT_EQ(QApplication::focusWidget(), find(c.focus)) << c.button;
    }
    EXPECT_EQ(text("Label18"), "Total Run Time 0 minutes");
}

TEST_F(ClientPanelTest, PastedLineBreaksBecomeBlanksInTheOneLineFields) {
    QApplication::clipboard()->setText("Ann\r\nLee\nJr\r");
    for (const char* name : {"Text7", "Text13"}) {
        auto* field = find<QLineEdit>(name);
        field->setText("Dr  Sr");
        field->setFocus(Qt::OtherFocusReason);
        // Position 3 lies between the two blanks. The pasted text shrinks to 11 characters, as
        // \r\n gives one blank and not two, so the cursor ends at 3 + 11 = 14.
        field->setCursorPosition(3);
        field->paste();
        EXPECT_EQ(field->text(), "Dr Ann Lee Jr  Sr") << name;
        EXPECT_EQ(field->cursorPosition(), 14) << name << ": the cursor stays behind the pasted text";
    }
    auto* notes = find<QPlainTextEdit>("Text6");
    notes->setFocus(Qt::OtherFocusReason);
    notes->paste();
    EXPECT_EQ(notes->toPlainText(), "Ann\nLee\nJr\n") << "the notes keep their lines";
}

TEST_F(ClientPanelTest, IdentifierListsNamedChannelsSortedAndDoesNotBlock) {
    // Indexes count from 0 and the list shows them from 1, so 2 appears as [3] and 11 as [12]. The
    // numbers sort as text, which puts [12] before [3].
    engine.channels[2].clientNames = QStringLiteral("Ann Example");
    engine.channels[11].clientNames = QStringLiteral("Ann Example");
    engine.channels[5].clientNames = QStringLiteral("bob Sample");
    engine.channels[7].status = Running; // running without names: not listed

    Click("Command19");
    ChannelIdentifier& identifier = window.channelIdentifier();
    ASSERT_TRUE(identifier.isVisible());
    EXPECT_EQ(identifier.windowTitle(), "Channel Identifier");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the main window stays usable";
    QStringList shown;
    for (int i = 0; i < identifier.list()->count(); ++i)
        shown.append(identifier.list()->item(i)->text());
    // Same names side by side, differing only in their numbers; letter case does not sort.
    EXPECT_EQ(shown, (QStringList{"Ann Example  [12]", "Ann Example  [3]", "bob Sample  [6]"}));

    // "?" again rebuilds from the names as they are now; clearing the panel changes no channel.
    Click("Command23");
    // The window is still open here, so the next click must refresh a visible list: [12] drops out
    // and two lines remain.
    engine.channels[11].clientNames.clear();
    Click("Command19");
    EXPECT_EQ(identifier.list()->count(), 2);
    EXPECT_EQ(engine.channels[2].clientNames, "Ann Example");

    // The main window has a Command1 of its own, so this one is looked up inside the identifier.
    QTest::mouseClick(identifier.findChild<QWidget*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_FALSE(identifier.isVisible());
    EXPECT_EQ(identifier.list()->count(), 2) << "the list stays until the next time";
}

} // namespace
} // namespace halvex::test
