// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven from the keyboard, and what a screen reader is told about its controls.
#include "WindowFixture.h"

#include "i18n/ControlKeys.h"
#include "i18n/LanguageList.h"
#include "ui/ChannelIdentifier.h"
#include "ui/ControlTexts.h"
#include "ui/LanguagePanel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

namespace halvex::test {
namespace {

using KeyboardTest = WindowFixture;

QString AccessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return {};
    // A drop-down's name is its chosen line on Linux; the caption reaches the reader as its label.
    if (qobject_cast<QComboBox*>(w)) {
        for (const auto& [label, relation] : a->relations(QAccessible::Label))
            return label->text(QAccessible::Name);
        return {};
    }
    return a->text(QAccessible::Name);
}

void Press(QWidget* w, Qt::Key key) {
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, key);
}

TEST_F(KeyboardTest, ReturnAndEnterActOnTheCurrentRowAsADoubleClickDoes) {
    auto* list = find<QListView>("List1");
    auto* picked = find<QListWidget>("List2");
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down); // Beta
    Press(list, Qt::Key_Return);
    Press(list, Qt::Key_Enter); // the keypad's key
    EXPECT_EQ(window.selection().names, (QStringList{"Beta Test (BIO)", "Beta Test (BIO)"}));
    EXPECT_EQ(text("Label18"), "Total Run Time 62 minutes");

    picked->setCurrentRow(1);
    Press(picked, Qt::Key_Return);
    EXPECT_EQ(picked->count(), 1);
    EXPECT_EQ(text("Label18"), "Total Run Time 31 minutes");

    // Other keys do what they did: a letter is no pick.
    Press(list, Qt::Key_A);
    EXPECT_EQ(window.selection().names.size(), 1);
}

TEST_F(KeyboardTest, AClickOnACaptionClicksItsBoxOrButton) {
    struct Case {
        const char* caption;
        const char* control;
        bool checkedAfter;
    };
    const Case cases[] = {
        {"Label24", "Check11", false}, // Proven, ticked at start
        {"Label24", "Check11", true},
        {"Label1", "Check1", false},
        {"Label47", "Check6", true},
        {"Label36", "Check13", true},
        {"Label27", "Option2", true},
        {"Label26", "Option1", true}, // an option button is not unticked by its caption
    };
    for (const Case& c : cases) {
        Click(c.caption);
        EXPECT_EQ(find<QAbstractButton>(c.control)->isChecked(), c.checkedAfter) << c.caption;
    }
    EXPECT_FALSE(find<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(ListedNames(), (QStringList{"Beta Test", "Delta", "Zeta 727"})) << "CAFL was unticked";

    // A language row's caption chooses that language, as its option button does.
    QSignalSpy chosen(&window, &MainWindow::languageChosen);
    window.languagePanel()->show();
    Click(LanguageRows()[1].label); // Français
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 1);

    // A locked box is not clicked through its caption either.
    window.SetMainControlsEnabled(false);
    Click("Label24");
    EXPECT_TRUE(find<QCheckBox>("Check11")->isChecked());
}

TEST_F(KeyboardTest, TabStartsAtSearchAndFollowsThePanels) {
    ASSERT_EQ(QApplication::focusWidget(), find("Text1")) << "the window opens in Search";
    const QStringList expected = {// The top row from Search, then the Database frame and the list.
                                  "Text1", "Command2", "Command1", "Image1", "Command10", "Command3",
                                  "Command18", "Command5", "Check11", "Check2", "Check4", "Check1", "Check10",
                                  "Check9", "Check8", "Check7", "Check5", "Check3", "List1",
                                  // Program Options, Waveform (the chosen one of its buttons), Channel Data.
                                  "Text14", "Text2", "Text3", "Text4", "Text11", "Check6", "Combo2",
                                  "Check13", "Command9", "Command6", "Command15", "Option1", "Command23",
                                  "Text7", "Command4", "Text13", "Command24", "Text6", "Command21", "List2",
                                  "Command22", "Command8", "Command19",
                                  // Then the channel buttons of the generators found.
                                  "Channel 1", "Channel 2", "Text1"};
    window.channelButton(0)->show();
    window.channelButton(1)->show();
    QStringList visited;
    for (int step = 0; step < expected.size(); ++step) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        visited << (w->objectName() == u"Channel"
                        ? "Channel " + QString::number(w->property("index").toInt() + 1)
                        : w->objectName());
        QTest::keyClick(w, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected);

    // The panels that open over the others come between Channel Data and the channel buttons.
    find("Frame4")->show();
    find<QPushButton>("Command19")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find("Text5"));

    // A click on the flag leaves no field: the focus stays where it was.
    find("Text14")->setFocus(Qt::OtherFocusReason);
    Click("Image1");
    EXPECT_EQ(QApplication::focusWidget(), find("Text14"));
    find("Frame7")->hide();
    // The flag opens the language panel from the keyboard too, and Tab goes on inside it.
    find("Image1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find("Image1"), Qt::Key_Space);
    EXPECT_TRUE(find("Frame7")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), find("Option4")) << "English is the language at start";
}

TEST_F(KeyboardTest, CtrlFGoesToSearchFromAnywhereInTheWindow) {
    TypeInto("Text1", "727");
    for (const char* from : {"Text6", "List1", "Check13"}) {
        find(from)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), find("Text1")) << from;
        EXPECT_EQ(find<QLineEdit>("Text1")->selectedText(), "727") << "typing replaces the search";
    }
}

// A screen reader names each control by the words the operator sees beside it, never by the panel's
// title; controls with no words of their own are named in the language's words.
TEST_F(KeyboardTest, EveryControlIsNamedByTheCaptionBesideIt) {
    const std::pair<const char*, const char*> names[] = {
        {"Text1", "Search"},
        {"Check11", "Proven"},
        {"Check2", "Bio"},
        {"Check4", "VEGA"},
        {"Check1", "CAFL"},
        {"Check10", "Xtra"},
        {"Check9", "Custom"},
        {"Check8", "TALO"},
        {"Check7", "Ostra"},
        {"Check5", "KHZ"},
        {"Check3", "ALT"},
        {"List1", "Database Entries"},
        {"Text14", "Frequency Multiplier"},
        {"Text2", "Repeat every frequency"},
        {"Text3", "Repeat each  frequency set"},
        {"Text4", "Repeat complete program"},
        {"Text11", "Duty Cycle"},
        {"Check6", "4 Hz Gate"},
        {"Combo2", "Apply"},
        {"Check13", "Skip Concurrent Duplicate Frequencies"},
        {"Option1", "Square"},
        {"Option2", "Sine"},
        {"Option3", "Triangle"},
        {"Text7", "Name(s)"},
        {"Command4", "Clear Name(s)"},
        {"Text13", "Email(s)"},
        {"Command24", "Clear Email(s)"},
        {"Text6", "Notes"},
        {"Command21", "Clear Notes"},
        {"List2", "Selected programs"},
        {"Command22", "Clear Selected programs"},
        {"Command23", "Clear Name(s), Email(s), Notes, Selected programs"},
        {"Command19", "Who is on each channel"}, // "?"
        {"List7", "Steps"},
        {"Text9", "Elapsed seconds"},
        {"List9", "Programs"},
        {"Text5", "DDS Generators"},
        {"Text8", "Refresh Rate (Hz)"},
        {"List8", "Generators Found"},
        {"Option4", "English"},
        {"Option5", "Français"},
        {"Image1", "Language: English"}, // the flag that opens the language panel
        // The buttons whose captions are signs: "+", "-", ">" and the three "X".
        {"Command18", "Select all databases"},
        {"Command5", "Clear all databases"},
        {"Command20", "Send the custom sets for review"},
        {"Command7", "Close the control box"},
        {"Command11", "Close the Advanced Menu"},
        {"Command26", "Close the language list"},
    };
    for (const auto& [control, name] : names)
        EXPECT_EQ(AccessibleName(find(control)), QString::fromUtf8(name)) << control;
    EXPECT_EQ(AccessibleName(window.channelButton(11)), "Channel 12");
    EXPECT_EQ(AccessibleName(window.channelIdentifier().findChild<QWidget*>("List1")),
              "These users are loaded on Halvex:");

    // Nothing that takes input goes without a name, or with only its panel's title.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                           qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) ||
                           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
        if (!input || w->window() != &window || w->objectName().isEmpty() || w->objectName() == u"Option18")
            continue;
        const QString name = AccessibleName(w);
        EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
        if (const auto* frame = qobject_cast<QGroupBox*>(w->parentWidget())) {
            EXPECT_NE(name, frame->title()) << w->objectName().toStdString();
        }
    }

    // Another language: the captions bring their names along, and the words for the rest follow.
    const auto caption = [this](const char* key, const char* text) {
        ApplyControlText(&window, *FindControlKey(QString::fromLatin1(key)), QString::fromUtf8(text));
    };
    caption("Label32.Caption", "Nom(s)");
    caption("Label26.Caption", "Carré");
    caption("Label8.Caption", "Appliquer");
    language.setText(u"ClearFieldText", QStringLiteral("Effacer %1"));
    language.setText(u"StepListText", QStringLiteral("Étapes"));
    language.setText(u"MSG15", QStringLiteral("Canal"));
    window.NameControls();
    EXPECT_EQ(AccessibleName(find("Text7")), "Nom(s)");
    EXPECT_EQ(AccessibleName(find("Option1")), "Carré");
    EXPECT_EQ(AccessibleName(find("Combo2")), "Appliquer");
    EXPECT_EQ(AccessibleName(find("Command4")), "Effacer Nom(s)");
    EXPECT_EQ(AccessibleName(find("List7")), "Étapes");
    EXPECT_EQ(AccessibleName(window.channelButton(0)), "Canal 1");
}

} // namespace
} // namespace halvex::test
