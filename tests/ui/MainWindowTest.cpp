// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "database/ApplyTable.h"
#include "generator/GeneratorModel.h"
#include "persistence/ChannelFiles.h"
#include "persistence/ConfigurationFile.h"
#include "support/ProgramInfo.h"
#include "ui/ChannelIdentifier.h"
#include "ui/ClientPanel.h"
#include "ui/ControlTexts.h"
#include "ui/SplashWindow.h"
#include "ui/Twips.h"
#include "ui/WindowRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace halvex::test {
namespace {

using MainWindowTest = WindowFixture;

// The controls a channel's open control box locks, as the operator's manual lists them.
const char* const Locked[] = {
    "Frame2",    "Check1",    "Check2",    "Check3",    "Check4",   "Check5",    "Check7",    "Check8",
    "Check9",    "Check10",   "Check11",   "Label1",    "Label2",   "Label4",    "Label5",    "Label16",
    "Label19",   "Label21",   "Label24",   "Label25",   "Label33",  "Command5",  "Command18", "Text1",
    "Label7",    "Command2",  "List1",     "Label17",   "Command1", "Frame6",    "Text2",     "Text3",
    "Text4",     "Text11",    "Text14",    "Combo2",    "Check6",   "Check13",   "Label8",    "Label10",
    "Label11",   "Label12",   "Label13",   "Label14",   "Label15",  "Label29",   "Label36",   "Label47",
    "Label49",   "Label50",   "Label52",   "Command6",  "Command9", "Command15", "Frame5",    "Option1",
    "Option2",   "Option3",   "Label26",   "Label27",   "Label28",  "Frame1",    "Text6",     "Text7",
    "Text13",    "List2",     "Label32",   "Label34",   "Label35",  "Command4",  "Command8",  "Command19",
    "Command21", "Command22", "Command23", "Command24", "Command3", "Command14", "Label3",
};

// What stays usable beside an open control box: "Advanced", the rest of the Advanced menu, the control
// box itself and the language panel.
const char* const NeverLocked[] = {
    "Command10", "Text8",    "Text5",     "Command13", "Command12", "Command17", "Command11", "List8",
    "Label41",   "Label22",  "Start",     "Pause",     "Hold",      "Finish",    "List7",     "Text9",
    "List9",     "Command7", "Command25", "Option4",   "Option17",  "Command26",
};

// Switches the window off and then on again, reading isEnabled() each time. In Qt that is also
// false for a child of a disabled parent, so a control in Locked may be locked by itself or
// through its frame, and nothing in NeverLocked may sit inside a frame that gets locked.
TEST_F(MainWindowTest, SetMainControlsEnabledSwitchesExactlyTheLockedGroups) {
    window.SetMainControlsEnabled(false);
    for (const char* name : Locked)
        EXPECT_FALSE(find(name)->isEnabled()) << name;
    for (const char* name : NeverLocked)
        EXPECT_TRUE(find(name)->isEnabled()) << name;
    // The channel buttons stand in neither list because they share one object name; they can only
    // be reached by index, which counts from zero while the message counts from one.
    for (int i = 0; i < ChannelCount; ++i)
        EXPECT_TRUE(window.channelButton(i)->isEnabled()) << "channel " << i + 1;

    window.SetMainControlsEnabled(true);
    for (const char* name : Locked)
        EXPECT_TRUE(find(name)->isEnabled()) << name;
    // Neither list names these two buttons. Enabling the groups again must not turn on a button
    // that is held disabled for a reason of its own.
    EXPECT_FALSE(find("Command20")->isEnabled()) << "the upload button stays disabled";
    EXPECT_FALSE(find("Command16")->isEnabled()) << "the scan button stays disabled";
}

// Checks the corners and row ends of the grid rather than every button, in the twips of the
// layout; TwipRect turns them into the pixels that geometry() reports.
TEST_F(MainWindowTest, ChannelButtonsStandInTheirGrid) {
    struct Case {
        int channel; // as the operator numbers it
        int left;    // twips
        int top;
    };
    // A full row holds 31 buttons, 480 twips apart. Channel 62 is in column (62 - 1) % 31 = 30, so
    // its left is 120 + 30 * 480 = 14520, and in the second row, so its top is 6480 + 480 = 6960.
    // Four such rows end at channel 124. A button is 495 twips wide, so neighbours overlap by 15
    // twips, which is one pixel.
    const Case cases[] = {
        {1, 120, 6480},
        {2, 600, 6480},
        {31, 14520, 6480},
        {32, 120, 6960},
        {62, 14520, 6960},
        {63, 120, 7440},
        {94, 120, 7920},
        {124, 14520, 7920},
        // The short row above the right end of the first row, not after channel 124.
        {125, 13560, 6000},
        {126, 14040, 6000},
        {127, 14520, 6000},
    };
    for (const Case& c : cases) {
        // The table holds the operator's numbers, which start at 1, while channelButton() and the
        // "index" property start at 0.
        QPushButton* b = window.channelButton(c.channel - 1);
        EXPECT_EQ(b->geometry(), TwipRect(c.left, c.top, 495, 495)) << "channel " << c.channel;
        EXPECT_EQ(b->property("index").toInt(), c.channel - 1);
        EXPECT_EQ(b->objectName(), "Channel");
        EXPECT_EQ(b->text(), QString::number(c.channel) + "\n0%");
    }
    // Indexes 124 and 126 are channels 125 and 127, which must line up with channels 29 and 31
    // below them. Comparing the pixels of two real buttons also catches a rounding difference
    // between the rows.
    EXPECT_EQ(window.channelButton(124)->x(), window.channelButton(28)->x());
    EXPECT_EQ(window.channelButton(126)->x(), window.channelButton(30)->x());

    // isHidden() looks at the button's own state. A check for not being visible would also pass
    // when merely a parent was hidden.
    for (int i = 0; i < ChannelCount; ++i)
        EXPECT_TRUE(window.channelButton(i)->isHidden())
            << "no generator has been found for channel " << i + 1;
}

TEST_F(MainWindowTest, ControlsAreFoundByNameAndTheListIsFixedPitch) {
    // Language files and settings records name controls; a name that stood twice would set the wrong one.
    QSet<QString> seen;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_") || name == u"Channel")
            continue;
        EXPECT_FALSE(seen.contains(name)) << name.toStdString() << " names two controls";
        seen.insert(name);
    }
    // Every text a language file can set on this window has its control here.
    for (const ControlKey& key : ControlKeys()) {
        if (key.window == TextWindow::Main &&
            (key.target == TextTarget::Control || key.target == TextTarget::GeneratorCaption)) {
            EXPECT_TRUE(seen.contains(QString::fromLatin1(key.control))) << key.key << " names no control";
        }
    }
    EXPECT_EQ(window.channelToolTip(64), "Click here to control this channel");
    EXPECT_EQ(find("Text14")->toolTip(),
              "The programed frequencies will be multiplied by this value. Dafault value is 1.");

    EXPECT_TRUE(QFontInfo(find("List1")->font()).fixedPitch()) << "the list's columns must line up";
    EXPECT_TRUE(QFontInfo(window.channelButton(0)->font()).fixedPitch());

    auto* apply = find<QComboBox>("Combo2");
    EXPECT_FALSE(apply->isEditable());
    EXPECT_EQ(apply->count(), ApplyTable::PatternCount);
    EXPECT_EQ(apply->currentText(), "Frequencies Directly");

    EXPECT_EQ(window.windowTitle(), "Halvex v1.24a 19200 baud" + AboutText());
    for (const char* hidden : {"Frame3", "Frame4", "Frame7"})
        EXPECT_TRUE(find(hidden)->isHidden()) << hidden;
}

// The Advanced menu calls the generators what the program's generator model calls them: the text of
// the model's caption key shows beside their count, and a key another model names shows nowhere.
TEST_F(MainWindowTest, TheAdvancedMenuCallsTheGeneratorsWhatTheirModelCallsThem) {
    const ControlKey* own = FindControlKey(GeneratorModels().front()->captionKey());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->target, TextTarget::GeneratorCaption);
    auto* caption = find<QLabel>(own->control);
    EXPECT_EQ(caption->text(), "DDS Generators");
    ApplyControlText(&window, *own, "Our generators");
    EXPECT_EQ(caption->text(), "Our generators");
    ControlKey other = *own;
    other.key = "Label30.Other.Caption";
    ApplyControlText(&window, other, "Another kind");
    EXPECT_EQ(caption->text(), "Our generators");
}

// Every record of the configuration and channel files reaches the control that carries its key, and a
// key no control carries reaches none.
TEST_F(MainWindowTest, EveryFileRecordReachesTheControlOfItsKey) {
    std::vector<SettingsRecord> records = ConfigurationRecords(Configuration{});
    for (const SettingsRecord& r : ChannelOptionRecords(ChannelOptions{}))
        records.push_back(r);
    const SettingControls& controls = window.settingControls();
    for (const SettingsRecord& r : records) {
        const QString key = r.key.chopped(1);
        if (key == u"VersionNumber")
            continue;
        SCOPED_TRACE(key.toStdString());
        const SettingControls::Control* control = controls.find(key);
        ASSERT_NE(control, nullptr);
        QWidget* widget = std::visit([](auto* w) -> QWidget* { return w; }, *control);
        EXPECT_EQ(window.findChildren<QWidget*>(key), QList<QWidget*>{widget}) << "one control a key";
    }
    EXPECT_EQ(controls.find(u"Text1"), nullptr) << "the search field is no setting";
    EXPECT_EQ(controls.find(u"List2"), nullptr) << "the program lists are the selection's";
}

// A channel's options and a configuration shown in the window come back, each in its own field, in what
// the channel file and the configuration file take from the window. Every value differs from the others
// and from the form's defaults, so a field shown in or read from the wrong control shows.
TEST_F(MainWindowTest, ShownSettingsComeBackInTheFieldsTheyBelongTo) {
    ChannelOptions o;
    o.options = {"14", "2", "3", "4", 0, "11", 5, Waveform::Triangle, 2};
    o.notes = "first\r\nsecond";
    o.names = "Ann";
    o.emails = "a@x.org";
    o.setNames = QStringList{"Set"};
    o.setRows = QStringList{"7"};
    o.setFrequencies = QStringList{"727=60"};
    o.steps = QStringList{"727;60"};
    ShowChannelOptions(window, browsing.editSelection(), o);
    EXPECT_EQ(window.clientPanel()->notes(), "first\nsecond") << "the notes field holds plain line feeds";
    EXPECT_EQ(find<QCheckBox>("Check13")->checkState(), Qt::PartiallyChecked) << "a partly ticked box";
    EXPECT_EQ(ChannelOptionsFromWindow(window, browsing.selection()), o);

    // An Apply entry outside the list leaves the list's choice as it was.
    ChannelOptions outside = o;
    for (int index : {int(find<QComboBox>("Combo2")->count()), -1}) {
        outside.options.applyPattern = index;
        ShowChannelOptions(window, browsing.editSelection(), outside);
        EXPECT_EQ(ChannelOptionsFromWindow(window, browsing.selection()).options.applyPattern, 5);
    }
    // No waveform clears all three buttons.
    outside.options.waveform = Waveform::None;
    ShowChannelOptions(window, browsing.editSelection(), outside);
    EXPECT_EQ(ChannelOptionsFromWindow(window, browsing.selection()).options.waveform, Waveform::None);

    Configuration c = ConfigurationFromWindow(window, folder.path());
    c.categoryBoxes = {1, 0, 2, 0, 1, 1, 0, 1, 0, 1};
    c.options = {"9", "8", "7", "6", 1, "12", 5, Waveform::Sine,
                 0}; // the Apply entry is start-up's to choose
    c.languageOption = 9;
    c.generatorCount = "5";
    c.refreshRate = "13";
    FillConfigurationFields(window, browsing.editSelection(), c);
    EXPECT_TRUE(browsing.selection().steps.isEmpty()) << "the program lists are emptied first";
    EXPECT_EQ(find<QCheckBox>("Check3")->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(find<QCheckBox>("Check7")->isChecked()) << "the sixth box is Check7; Check6 is the gate";
    EXPECT_FALSE(find<QCheckBox>("Check8")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("Check6")->isChecked());
    EXPECT_EQ(ConfigurationFromWindow(window, folder.path()), c);

    const RunLogCaptions captions = RunLogCaptionsFrom(window);
    EXPECT_EQ(captions.multiplier, text("Label52"));
    EXPECT_EQ(captions.repeatFrequency, text("Label10"));
    EXPECT_EQ(captions.repeatSet, text("Label12"));
    EXPECT_EQ(captions.repeatProgram, text("Label14"));
    EXPECT_EQ(captions.duty, text("Label49"));
    const QSet<QString> distinct{captions.multiplier, captions.repeatFrequency, captions.repeatSet,
                                 captions.repeatProgram, captions.duty};
    EXPECT_EQ(distinct.size(), 5) << "the five captions read apart";
}

TEST_F(MainWindowTest, ClosingTheWindowIsRefusedWithAMessage) {
    // The expected message has to be queued before close() is called, because a dialog that
    // arrives while the script is empty fails the test.
    dialogs.expectTell("Please use the 'Quit' button to exit.", "Error");
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(dialogs.done());

    // UnloadWindow() is the way past the refusal: it takes the window down without another
    // message, for which no script entry is left.
    window.UnloadWindow();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, FlagOpensTheLanguagePanelAndItsButtonClosesIt) {
    Click("Image1");
    EXPECT_TRUE(find("Frame7")->isVisible());
    bool chosen = false;
    // Rows count from zero, so Option6 has to report row 2, which puts row 0 at Option4.
    QObject::connect(&window, &MainWindow::languageChosen, [&](int row) { chosen = row == 2; });
    Click("Option6");
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(find("Frame7")->isVisible()) << "choosing a language leaves the panel open";
    Click("Command26");
    EXPECT_FALSE(find("Frame7")->isVisible());
}

TEST_F(MainWindowTest, SplashShowsItsStatusAndVersionWithoutBlocking) {
    SplashWindow& splash = window.splash();
    EXPECT_FALSE(splash.isVisible());
    splash.ShowStatus(QStringLiteral("Please wait for Halvex to load ..."));
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.statusText(), "Please wait for Halvex to load ...");
    EXPECT_EQ(splash.versionText(), "v1.24a 19200 baud");
    // A modal splash would hold back input to the main window while the program loads.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // geometry() is measured from the parent's corner, so comparing it with the rect() of the
    // splash relies on Label2 being its direct child.
    const QRect version = splash.findChild<QWidget*>(QStringLiteral("Label2"))->geometry();
    EXPECT_TRUE(splash.rect().contains(version)) << "the version stays inside the window";
    splash.hide();
}

// The search's statuses come faster than a screen shows them: the label takes one a frame, the last one
// given always, and at once when the caller has the window drawn now.
TEST_F(MainWindowTest, SplashTakesAStatusOnceAFrameAndAlwaysTheLast) {
    SplashWindow& splash = window.splash();
    QElapsedTimer sinceShown;
    splash.ShowStatus(QStringLiteral("Scanning USB ports 0 % completed."));
    sinceShown.start();
    splash.ShowStatus(QStringLiteral("Scanning USB ports 1 % completed."));
    if (sinceShown.elapsed() < SplashWindow::FrameMs) {
        EXPECT_EQ(splash.statusText(), "Scanning USB ports 0 % completed.") << "taken within the frame";
    }
    QTest::qWait(3 * SplashWindow::FrameMs);
    EXPECT_EQ(splash.statusText(), "Scanning USB ports 1 % completed.")
        << "the last one, with no other after it";

    // A walk over the ports: a status each, and the window's events between them.
    QElapsedTimer walk;
    walk.start();
    int taken = 0;
    QString shown = splash.statusText();
    for (int percent = 2; percent <= 100; ++percent) {
        splash.ShowStatus(QStringLiteral("Scanning USB ports %1 % completed.").arg(percent));
        QCoreApplication::processEvents();
        if (splash.statusText() != shown) {
            shown = splash.statusText();
            ++taken;
        }
        QTest::qWait(1);
    }
    EXPECT_LE(taken, walk.elapsed() / SplashWindow::FrameMs + 2) << "one status a frame";
    EXPECT_GE(taken, 1);
    splash.ShowStatus(QStringLiteral("Please wait while Halvex unloads ..."));
    splash.PaintNow();
    EXPECT_EQ(splash.statusText(), "Please wait while Halvex unloads ...") << "drawn now, with its text";
    splash.hide();
}

} // namespace
} // namespace halvex::test
