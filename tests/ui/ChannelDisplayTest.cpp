#include "WindowFixture.h"

#include "generator/FakeSerialPort.h"
#include "ui/ControlBox.h"
#include "ui/WidgetColours.h"

#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>

namespace halvex::test {
namespace {

using ChannelDisplayTest = WindowFixture;

TEST_F(ChannelDisplayTest, ARunningChannelShowsItsProgressAndColour) {
    bank.setPort(11, std::make_unique<FakeSerialPort>(QStringLiteral("Prolific USB-to-Serial Comm Port")));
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
    // button, the control box and its program-name list.
    struct Case {
        int status;
        const char* bold;
        bool text9Enabled;
        Rgb colour;
    };
    const Case cases[] = {
        {Stopped, "Finish", true, StoppedColour},
        {Paused, "Pause", true, PausedColour},
        {Running, "Start", false, RunningColour},
        {Held, "Hold", true, HeldColour},
    };
    for (const Case& k : cases) {
        c.status = k.status;
        engine.ShowChannelStatus(11);
        for (const char* name : {"Start", "Pause", "Hold", "Finish"})
            EXPECT_EQ(find<QPushButton>(name)->font().bold(), qstrcmp(name, k.bold) == 0) << k.status << name;
        EXPECT_EQ(find("Text9")->isEnabled(), k.text9Enabled) << k.status;
        ASSERT_TRUE(ButtonColour(button, &colour));
        EXPECT_EQ(colour, k.colour) << k.status;
        const QColor expected(k.colour.red, k.colour.green, k.colour.blue);
        EXPECT_EQ(find("Frame3")->palette().color(QPalette::Window), expected) << k.status;
        EXPECT_EQ(find("List9")->palette().color(QPalette::Base), expected) << k.status;
    }
}

} // namespace
} // namespace halvex::test
