// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven from the keyboard, and what a screen reader is told about its controls.
#include "WindowFixture.h"

#include "i18n/ControlKeys.h"
#include "i18n/LanguageList.h"
#include "reporting/MailService.h"
#include "support/Clock.h"
#include "ui/AdvancedMenu.h"
#include "ui/ChannelController.h"
#include "ui/ChannelIdentifier.h"
#include "ui/ControlBox.h"
#include "ui/ControlTexts.h"
#include "ui/LanguagePanel.h"
#include "ui/ManualEntry.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>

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

QWidget* Focus() {
    return QApplication::focusWidget();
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
    EXPECT_EQ(browsing.selection().names, (QStringList{"Beta Test (BIO)", "Beta Test (BIO)"}));
    EXPECT_EQ(text("Label18"), "Total Run Time 62 minutes");

    picked->setCurrentRow(1);
    Press(picked, Qt::Key_Return);
    EXPECT_EQ(picked->count(), 1);
    EXPECT_EQ(text("Label18"), "Total Run Time 31 minutes");

    // Other keys do what they did: a letter is no pick.
    Press(list, Qt::Key_A);
    EXPECT_EQ(browsing.selection().names.size(), 1);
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
    window.nameControls();
    EXPECT_EQ(AccessibleName(find("Text7")), "Nom(s)");
    EXPECT_EQ(AccessibleName(find("Option1")), "Carré");
    EXPECT_EQ(AccessibleName(find("Combo2")), "Appliquer");
    EXPECT_EQ(AccessibleName(find("Command4")), "Effacer Nom(s)");
    EXPECT_EQ(AccessibleName(find("List7")), "Étapes");
    EXPECT_EQ(AccessibleName(window.channelButton(0)), "Canal 1");
}

// What a screen reader is told about the focus. Qt tells it only while the platform says a reader is
// listening, which the test says for the time it records.
class FocusAnnouncements {
public:
    FocusAnnouncements() {
        recorder_ = this;
        previous_ = QAccessible::installUpdateHandler(&Note);
        Platform()->setActive(true);
    }
    ~FocusAnnouncements() {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
        recorder_ = nullptr;
    }
    // The objects that were said to have the focus, in order.
    QList<QPointer<QObject>> objects;

private:
    static QPlatformAccessibility* Platform() {
        QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility();
        EXPECT_NE(a, nullptr);
        return a;
    }
    static void Note(QAccessibleEvent* event) {
        if (recorder_ && event->type() == QAccessible::Focus)
            recorder_->objects.append(event->object());
    }
    static inline FocusAnnouncements* recorder_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
};

class NoMail : public MailService {
public:
    void send(const MailMessage&) override {}
    int pending() const override { return 0; }
    std::vector<MailMessage> abandon() override { return {}; }
};

// The window with its channel operations attached, two generators' buttons shown and a set picked, so
// that a channel button opens the control box.
class ChannelKeyboardTest : public WindowFixture {
public:
    void SetUp() override {
        WindowFixture::SetUp();
        window.channelButton(0)->show();
        window.channelButton(1)->show();
        auto* list = find<QListView>("List1");
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(browsing.selection().steps.isEmpty());
    }
    // Opens channel 1's box from the keyboard, as the operator does: Space on its button.
    void OpenChannelOne() {
        window.channelButton(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.channelButton(0), Qt::Key_Space);
        ASSERT_TRUE(window.controlBox()->isVisible());
    }
    // Whether `panel` hides part of `w`: their places on the screen meet and `w` is not inside it.
    static bool Covers(const QWidget* panel, const QWidget* w) {
        const QRect p(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        return p.intersects(r) && w != panel && !panel->isAncestorOf(w);
    }

    NoMail mail;
    FixedClock clock{QDateTime(QDate(2026, 12, 22), QTime(13, 45, 7)), "22/12/2026", "13:45:07"};
    ChannelController controller{
        engine,       window, browsing, language, ChannelController::Services{dialogs, mail, clock, {}},
        folder.path()};
};

TEST_F(ChannelKeyboardTest, TheKeysGoIntoAnOpenedBoxWhereTheScreenReaderIsToldTheyAre) {
    window.channelButton(0)->setFocus(Qt::TabFocusReason);
    FocusAnnouncements told;
    QTest::keyClick(window.channelButton(0), Qt::Key_Space);
    ASSERT_TRUE(window.controlBox()->isVisible());
    QWidget* focus = Focus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(window.controlBox()->isAncestorOf(focus)) << focus->objectName().toStdString();
    ASSERT_FALSE(told.objects.isEmpty());
    for (const QPointer<QObject>& o : told.objects)
        EXPECT_EQ(o.data(), focus) << "told of " << (o ? o->objectName().toStdString() : "nothing");

    // The step moving on by itself while the keys are elsewhere tells the reader nothing.
    told.objects.clear();
    window.selectStepRow(1);
    EXPECT_EQ(window.controlBox()->stepList()->currentIndex().row(), 1);
    EXPECT_TRUE(told.objects.isEmpty());
    EXPECT_EQ(Focus(), focus);
}

// Esc closes each panel and small window exactly as its own X, Close or Cancel does.
TEST_F(ChannelKeyboardTest, EscClosesEachPanelAndWindowAsItsCloseButtonDoes) {
    int reloads = 0;
    ManualEntry entry(
        folder.path(), [&] { ++reloads; }, dialogs);
    struct Case {
        const char* what;
        std::function<QWidget*()> open;   // opens it and returns the control the focus is put on
        std::function<QWidget*()> closed; // what Esc closed
        std::function<void()> check;      // what its button does besides
    };
    const Case cases[] = {
        {"control box",
         [&] {
             OpenChannelOne();
             return window.controlBox()->stepList();
         },
         [&] { return window.controlBox(); },
         [&] {
             EXPECT_EQ(engine.values.openChannel, -1);
             EXPECT_EQ(Focus(), window.channelButton(0)) << "back on the channel's button";
             EXPECT_TRUE(find("Frame2")->isEnabled()) << "the window's inputs unlocked";
         }},
        {"Advanced menu",
         [&] {
             Click("Command10");
             EXPECT_EQ(Focus(), find("Text5")) << "opening the menu puts the focus in it";
             return find("Text8");
         },
         [&] { return window.advancedMenu(); }, [&] { EXPECT_EQ(Focus(), find("Command10")); }},
        {"language panel",
         [&] {
             find("Image1")->setFocus(Qt::TabFocusReason);
             QTest::keyClick(find("Image1"), Qt::Key_Return);
             return Focus();
         },
         [&] { return window.languagePanel(); }, [&] { EXPECT_EQ(Focus(), find("Image1")); }},
        {"custom set window",
         [&] {
             entry.Open();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&entry));
             QTest::keyClicks(entry.nameField(), "My set");
             return entry.nameField();
         },
         [&] { return &entry; },
         [&] {
             EXPECT_EQ(entry.nameField()->text(), "") << "cleared as Cancel clears it";
             EXPECT_EQ(reloads, 1) << "and the database reloaded";
         }},
        {"\"?\" window",
         [&] {
             Click("Command19");
             EXPECT_TRUE(QTest::qWaitForWindowActive(&window.channelIdentifier()));
             return static_cast<QWidget*>(window.channelIdentifier().list());
         },
         [&] { return &window.channelIdentifier(); }, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* inside = c.open();
        ASSERT_NE(inside, nullptr);
        inside->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(c.closed()->isVisible());
        QTest::keyClick(inside, Qt::Key_Escape);
        EXPECT_FALSE(c.closed()->isVisible());
        c.check();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Esc closes the panel that holds the focus, not another one open beside it.
    OpenChannelOne();
    Click("Command10");
    QTest::keyClick(Focus(), Qt::Key_Escape);
    EXPECT_FALSE(window.advancedMenu()->isVisible());
    EXPECT_TRUE(window.controlBox()->isVisible());
}

// With a panel open over the others, Tab visits what is in sight and nothing the panel hides.
TEST_F(ChannelKeyboardTest, NoTabStopIsHiddenUnderAnOpenPanel) {
    struct Case {
        const char* what;
        std::function<void()> open;
        QWidget* panel;
        QStringList reached; // controls that Tab reaches: the panel's own, and one under a closed panel
    };
    const Case cases[] = {
        {"Advanced menu", [&] { Click("Command10"); }, window.advancedMenu(), {"Text8", "Command23"}},
        {"control box", [&] { OpenChannelOne(); }, window.controlBox(), {"List9"}},
        {"language panel", [&] { Click("Image1"); }, window.languagePanel(), {"Command26", "Command23"}},
    };
    // Channel 127 overlaps the control box's lower edge, in front of it.
    window.channelButton(ChannelCount - 1)->show();
    const auto inFront = [&](const QWidget* w) { return w == window.channelButton(ChannelCount - 1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(c.panel->isVisible());
        // From "Advanced", which no panel covers and no open box locks, round the window and back.
        QWidget* start = find("Command10");
        start->setFocus(Qt::OtherFocusReason);
        QStringList visited;
        for (int step = 0; step < 200; ++step) {
            QWidget* w = Focus();
            ASSERT_NE(w, nullptr);
            visited << w->objectName();
            EXPECT_FALSE(Covers(c.panel, w) && !inFront(w))
                << w->objectName().toStdString() << " is under the panel";
            QTest::keyClick(w, Qt::Key_Tab);
            if (Focus() == start)
                break;
        }
        EXPECT_EQ(Focus(), start) << visited.join(' ').toStdString();
        for (const QString& control : c.reached)
            EXPECT_TRUE(visited.contains(control))
                << control.toStdString() << ": " << visited.join(' ').toStdString();
        EXPECT_EQ(visited.count("Channel"), 3) << "the channel buttons stay in reach";
        // Shift+Tab goes the same way back.
        QStringList back;
        do {
            QTest::keyClick(Focus(), Qt::Key_Backtab);
            back.prepend(Focus()->objectName());
        } while (Focus() != start && back.size() < 200);
        EXPECT_EQ(back, visited);
        if (c.panel == window.controlBox())
            controller.CloseControlBox();
        else
            c.panel->hide();
    }
    // With the panels closed, Tab reaches what they covered again.
    find("Text1")->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    do {
        QTest::keyClick(Focus(), Qt::Key_Tab);
        visited << Focus()->objectName();
    } while (Focus() != find("Text1") && visited.size() < 200);
    for (const char* covered : {"List1", "Text14", "Option1", "Text7", "List2"})
        EXPECT_TRUE(visited.contains(covered)) << covered;
}

TEST_F(KeyboardTest, TheArrowKeysMoveTheLanguageWithoutLoadingIt) {
    QSignalSpy chosen(&window, &MainWindow::languageChosen);
    LanguagePanel* panel = window.languagePanel();
    const auto open = [&] {
        find("Image1")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(find("Image1"), Qt::Key_Space);
    };
    // Español, as a stored setting selects it.
    panel->selectOption(EnglishOption + 2);
    open();
    ASSERT_EQ(Focus(), panel->option(2));
    QTest::keyClick(Focus(), Qt::Key_Down);
    EXPECT_EQ(Focus(), panel->option(3));
    EXPECT_TRUE(panel->option(3)->isChecked()) << "the mark moves with the keys";
    // A mark moved but not loaded goes back to the loaded language when the panel closes.
    QTest::keyClick(Focus(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(Focus(), find("Image1")) << "the focus is back on the flag";
    EXPECT_EQ(panel->selectedOption(), EnglishOption + 2);

    open();
    for (int row = 2; row >= 0; --row)
        QTest::keyClick(Focus(), Qt::Key_Up);
    EXPECT_EQ(Focus(), panel->option(0)) << "the first row stays the first";
    for (int row = 0; row < LanguagePanel::Rows; ++row)
        QTest::keyClick(Focus(), Qt::Key_Down);
    EXPECT_EQ(Focus(), panel->option(LanguagePanel::Rows - 1)) << "the hidden row is no stop";
    EXPECT_TRUE(panel->option(LanguagePanel::Rows - 1)->isChecked());
    QTest::keyClick(Focus(), Qt::Key_Up);
    QTest::keyClick(Focus(), Qt::Key_Left);
    EXPECT_EQ(Focus(), panel->option(LanguagePanel::Rows - 3));
    EXPECT_EQ(chosen.size(), 0) << "no language passed over is loaded";

    QTest::keyClick(Focus(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), LanguagePanel::Rows - 3);
    QTest::keyClick(Focus(), Qt::Key_Up);
    QTest::keyClick(Focus(), Qt::Key_Space);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[1][0].toInt(), LanguagePanel::Rows - 4);
    QTest::keyClick(Focus(), Qt::Key_Up);
    QTest::keyClick(Focus(), Qt::Key_Tab); // on to "X": the keyboard leaves the rows
    EXPECT_EQ(panel->selectedOption(), EnglishOption + LanguagePanel::Rows - 4);
    EXPECT_EQ(chosen.size(), 2);
}

} // namespace
} // namespace halvex::test
