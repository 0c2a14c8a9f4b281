// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "generator/FakeSerialPort.h"
#include "i18n/ControlKeys.h"
#include "ui/ControlBox.h"
#include "ui/ControlTexts.h"
#include "ui/WidgetColours.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>

namespace halvex::test {
namespace {

using ChannelDisplayTest = WindowFixture;

// Counts the paint events of one widget.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

TEST_F(ChannelDisplayTest, ARunningChannelShowsItsProgressAndColour) {
    bank.setPort(11, std::make_unique<FakeSerialPort>(QStringLiteral("Prolific USB-to-Serial Comm Port")),
                 DdsGeneratorModel());
    ChannelState& c = engine.channels[11];
    c.GeneratorPresent = true;
    const QStringList steps = {"528;2", "0;1", "727;3", "787;3", "100;1", "200;1", "300;1", "400;1"};
    c.steps.load(steps);
    c.stepCount = int(steps.size());
    c.repeatProgram = QStringLiteral("1");
    c.status = Running;
    engine.values.openChannel = 11;
    window.controlBox()->setSteps(steps);
    window.controlBox()->show();
    engine.ShowChannelStatus(11);

    QPushButton* button = window.channelButton(11);
    Rgb colour;
    ASSERT_TRUE(ButtonColour(button, &colour));
    EXPECT_EQ(colour, RunningColour);
    EXPECT_TRUE(find<QPushButton>("Start")->font().bold());
    EXPECT_FALSE(find<QPushButton>("Finish")->font().bold());
    EXPECT_FALSE(find("Text9")->isEnabled()) << "the elapsed time is not edited while running";

    for (int tick = 0; tick < 17; ++tick) // 2 s at 8 ticks a second, then the next step
        engine.Tick();
    EXPECT_EQ(button->text(), "12\n25%");
    EXPECT_EQ(find<QListView>("List7")->currentIndex().row(), 1);
    EXPECT_EQ(find<QLineEdit>("Text9")->text(), "2") << "the time shown is that of the step just ended";
    engine.Tick();
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(find<QLineEdit>("Text9")->text(), "0") << "three eighths of a second";

    // Each status paints its bold button, whether Text9 may be edited, and one colour on the channel's
    // button, the control box and its program-name list; the button says the status in words too.
    struct Case {
        int status;
        const char* bold;
        bool text9Enabled;
        Rgb colour;
        const char* words;
    };
    const Case cases[] = {
        {Stopped, "Finish", true, StoppedColour, "Stopped"},
        {Paused, "Pause", true, PausedColour, "Paused"},
        {Running, "Start", false, RunningColour, "Running"},
        {Held, "Hold", true, HeldColour, "Held"},
    };
    window.setChannelToolTip(11, "Ann Lee");
    button->show();
    PaintCounter paints(button);
    for (const Case& k : cases) {
        c.status = k.status;
        paints.count = 0;
        engine.ShowChannelStatus(11);
        QCoreApplication::processEvents();
        EXPECT_GE(paints.count, 1) << k.status << ": the button on the screen shows its new colour";
        for (const char* name : {"Start", "Pause", "Hold", "Finish"})
            EXPECT_EQ(find<QPushButton>(name)->font().bold(), qstrcmp(name, k.bold) == 0) << k.status << name;
        EXPECT_EQ(find("Text9")->isEnabled(), k.text9Enabled) << k.status;
        ASSERT_TRUE(ButtonColour(button, &colour));
        EXPECT_EQ(colour, k.colour) << k.status;
        const QColor expected(k.colour.red, k.colour.green, k.colour.blue);
        EXPECT_EQ(find("Frame3")->palette().color(QPalette::Window), expected) << k.status;
        EXPECT_EQ(find("List9")->palette().color(QPalette::Base), expected) << k.status;
        // The face the operator sees, inside its grey border.
        const QImage face = button->grab().toImage();
        EXPECT_EQ(face.pixelColor(2, 2), expected) << k.status;
        EXPECT_EQ(face.pixelColor(0, face.height() / 2), QColor(0x80, 0x80, 0x80)) << k.status;
        EXPECT_EQ(button->accessibleDescription(), k.words);
        EXPECT_EQ(button->toolTip(), QString("Ann Lee\n") + k.words);
        EXPECT_EQ(window.channelToolTip(11), "Ann Lee");
    }
}

// The state words and a note about the generator stand apart from the button's own tooltip, which the
// channel operations read back; all three follow the language.
TEST_F(ChannelDisplayTest, AChannelButtonTellsItsNumberStateAndNoteInWords) {
    QPushButton* button = window.channelButton(2);
    EXPECT_EQ(button->accessibleName(), "Channel 3");
    EXPECT_EQ(button->accessibleDescription(), "Stopped") << "every channel starts stopped";

    window.setChannelColour(2, RunningColour);
    window.setChannelNote(2, "Channel 3: generator not connected");
    EXPECT_EQ(button->accessibleDescription(), "Running\nChannel 3: generator not connected");
    window.setChannelToolTip(2, "Ann Lee");
    EXPECT_EQ(button->toolTip(), "Ann Lee\nRunning\nChannel 3: generator not connected");
    EXPECT_EQ(window.channelToolTip(2), "Ann Lee");
    // The end of a program that is not open paints the button alone.
    window.setChannelColour(2, StoppedColour);
    EXPECT_EQ(button->toolTip(), "Ann Lee\nStopped\nChannel 3: generator not connected");

    language.setText(u"MSG15", QStringLiteral("Kanal"));
    language.setText(u"ChannelStoppedText", QStringLiteral("Gestoppt"));
    window.nameControls();
    EXPECT_EQ(button->accessibleName(), "Kanal 3");
    EXPECT_EQ(button->toolTip(), "Ann Lee\nGestoppt\nChannel 3: generator not connected");
    EXPECT_EQ(window.channelToolTip(2), "Ann Lee");

    // A language file's tooltip for all buttons keeps the state behind it.
    ApplyControlText(&window, *FindControlKey(u"Channel(A).ToolTipText"), QStringLiteral("Hier klicken"));
    EXPECT_EQ(window.channelToolTip(2), "Hier klicken");
    EXPECT_EQ(button->toolTip(), "Hier klicken\nGestoppt\nChannel 3: generator not connected");

    window.setChannelNote(2, QString());
    EXPECT_EQ(button->accessibleDescription(), "Gestoppt");
    EXPECT_EQ(button->toolTip(), "Hier klicken\nGestoppt");
}

} // namespace
} // namespace halvex::test
