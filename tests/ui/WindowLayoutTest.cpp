// SPDX-License-Identifier: GPL-3.0-or-later
// The main window against the layout and the English texts of the operator's manual: every place and
// size is typed here in twips as the manual gives it and compared with the widget the window built.
#include "EnglishControlTexts.h"
#include "WindowFixture.h"

#include "ui/ChannelIdentifier.h"
#include "ui/SplashWindow.h"
#include "ui/Twips.h"
#include "ui/WidgetColours.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace halvex::test {
namespace {

using WindowLayoutTest = WindowFixture;

// What a control shows as its caption, whatever its kind.
QString CaptionOf(const QWidget* w) {
    // A window of its own is asked first, because its caption is the title bar's text whatever
    // class it has.
    if (w->isWindow())
        return w->windowTitle();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    // The base class covers push buttons, check boxes and radio buttons in one cast.
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(w))
        return frame->title();
    // An edit field's content counts as its caption, which lets the table state a starting value
    // such as the "8" of Text8.
    if (const auto* field = qobject_cast<const QLineEdit*>(w))
        return field->text();
    // A kind without a caption fails the test here; the empty text alone would pass for a control
    // that is expected to show "".
    ADD_FAILURE() << w->objectName().toStdString() << " has no caption";
    return {};
}

// Zero cannot play this part, since it is a real place: Command2 stands at top 0.
constexpr int Any = -1; // a place or size the manual leaves open

// A null caption skips the comparison, while "" demands an empty one: Frame3 must have no title,
// but Frame7 may have any.
struct Place {
    const char* control;
    int left, top, width, height; // twips inside the containing window or frame
    const char* caption;          // null where the manual gives none
};

// clang-format off
const Place kMainWindow[] = {
    // Top row.
    {"Label7",    1680,  120,   735,  255, "Search"},
    {"Text1",     2400,  120,  2775,  285, nullptr},
    {"Command2",  5280,    0,   975,  495, "Clear Search"},
    {"Command1",  6360,    0,  1095,  495, "Add Custom Frequency"},
    {"Label18",   7680,  120,  3855,  255, nullptr},
    {"Image1",   11880,    0,  1140,  540, nullptr},
    {"Command10",13200,    0,   975,  435, "Advanced"},
    {"Command3", 14280,    0,   855,  450, "Quit"},
    // Regions of the window.
    {"Frame2",       0,  120,  1575, 3135, "Database"},
    {"List1",     1680,  600, 13455, 2790, nullptr},
    {"Label17",   3720, 3360, 11415,  735, nullptr},
    {"Frame6",       0, 3480,  3615, 3015, "Program Options"},
    {"Frame5",    3720, 5280,  1215, 1215, "Waveform"},
    {"Frame1",    5040, 4080, 10095, 2415, "Channel Data"},
    {"Frame3",    6960,  600,  8295, 5415, ""},
    {"Frame4",     480,  600,  6375, 5415, "Advanced Menu"},
    {"Frame7",   11640,  840,  2055, 4575, nullptr},
    // Database panel.
    {"Command18",  480,  240,   255,  195, "+"},
    {"Command5",   840,  240,   255,  195, "-"},
    {"Check11",    120,  480,   255,  255, nullptr}, {"Label24", 480,  480, Any, Any, "Proven"},
    {"Check2",     120,  720,   255,  255, nullptr}, {"Label2",  480,  720, Any, Any, "Bio"},
    {"Check4",     120,  960,   255,  255, nullptr}, {"Label4",  480,  960, Any, Any, "VEGA"},
    {"Check1",     120, 1200,   255,  255, nullptr}, {"Label1",  480, 1200, Any, Any, "CAFL"},
    {"Check10",    120, 1440,   255,  255, nullptr}, {"Label33", 480, 1440, Any, Any, "Xtra"},
    {"Check9",     120, 1680,   255,  255, nullptr}, {"Label25", 480, 1680, Any, Any, "Custom"},
    {"Check8",     120, 1920,   255,  255, nullptr}, {"Label21", 480, 1920, Any, Any, "TALO"},
    {"Check7",     120, 2160,   255,  255, nullptr}, {"Label16", 480, 2160, Any, Any, "Ostra"},
    {"Check5",     120, 2400,   255,  255, nullptr}, {"Label5",  480, 2400, Any, Any, "KHZ"},
    {"Check3",     120, 2640,   255,  255, nullptr}, {"Label19", 480, 2640, Any, Any, "ALT"},
    {"Command20", 1200, 1680,   255,  255, ">"},
    // Program options panel.
    {"Label52",    120,  360, Any, Any, "Frequency Multiplier"},
    {"Text14",    2280,  360, 735, 285, nullptr},
    {"Label10",    120,  600, Any, Any, "Repeat every frequency"},
    {"Text2",     2280,  600, 735, 285, nullptr},
    {"Label11",   3120,  600, Any, Any, "X"},
    {"Label12",    120,  840, Any, Any, "Repeat each  frequency set"},
    {"Text3",     2280,  840, 735, 285, nullptr},
    {"Label13",   3120,  840, Any, Any, "X"},
    {"Label14",    120, 1080, Any, Any, "Repeat complete program"},
    {"Text4",     2280, 1080, 735, 285, nullptr},
    {"Label15",   3120, 1080, Any, Any, "X"},
    {"Label49",    120, 1320, Any, Any, "Duty Cycle"},
    {"Text11",    2280, 1320, 735, 285, nullptr},
    {"Label50",   3120, 1320, Any, Any, "%"},
    {"Check6",     Any, 1560, Any, Any, nullptr},
    {"Label47",    360, 1560, Any, Any, "4 Hz Gate"},
    {"Label8",     120, 1920, Any, Any, "Apply"},
    // The drop-down is taller than a label and stands a little higher, centred on its row.
    // 2955 wide rather than 2895, so that the longest pattern names stand whole.
    {"Combo2",     600,  Any, 2955, Any, nullptr},
    {"Check13",    Any, 2280, Any, Any, nullptr},
    {"Label36",    Any, 2280, Any, Any, "Skip Concurrent Duplicate Frequencies"},
    {"Label29",    120, 2640, Any, Any, "Optimize for"},
    {"Command9",  1080, 2640, 735, 255, "Contact"},
    {"Command6",  1920, 2640, 735, 255, "Plasma"},
    {"Command15", 2760, 2640, 735, 255, "Remote"},
    // Waveform panel.
    {"Option1",    120,  360, Any, Any, nullptr}, {"Label26", 480, 360, Any, Any, "Square"},
    {"Option2",    120,  600, Any, Any, nullptr}, {"Label27", 480, 600, Any, Any, "Sine"},
    {"Option3",    120,  840, Any, Any, nullptr}, {"Label28", 480, 840, Any, Any, "Triangle"},
    // Client panel.
    {"Label32",    120,  360,  Any,  Any, "Name(s)"},
    {"Text7",      840,  360, 3375,  285, nullptr},
    {"Command4",  4200,  360,  255,  255, "-"},
    {"Label34",   4560,  360,  Any,  Any, "Email(s)"},
    {"Text13",    5160,  360, 4455,  255, nullptr},
    {"Command24", 9600,  360,  255,  255, "-"},
    {"Label35",    120,  720,  Any,  Any, "Notes"},
    {"Text6",      840,  720, 4695, 1335, nullptr},
    {"Command21", 5520,  720,  255,  255, "-"},
    {"List2",     5880,  720, 3735, 1290, nullptr},
    {"Command22", 9600,  720,  255,  255, "-"},
    {"Command23", 9840,    0,  255,  255, "-"},
    {"Command8",   120,  960,  615,  495, "Send Email"},
    {"Command19",  240, 2040,  Any,  Any, "?"},
    // Control box.
    {"Start",      120,  360,  735,  375, "Start"},
    {"Pause",      120,  840,  735,  375, "Pause"},
    {"Hold",       120, 1320,  735,  375, "Hold"},
    {"Finish",     120, 1800,  735,  375, "Stop"},
    {"Command25",  120, 3840,  855,  495, "Erase Channel"},
    {"Command16",  120, 4440, 1215,  495, "Bioresonance Scan"},
    {"List7",     1440,  360, 1935, 4545, nullptr},
    {"Text9",     1440, 5040, 1935,  285, nullptr},
    {"List9",     3480,  360, 4095, 4515, nullptr},
    {"Command7",  7800,  240,  375,  375, "X"},
    // Advanced menu.
    {"Label20",    240,  240,  Any,  Any, "Channel"},
    {"Label22",    240,  480,  735,  255, nullptr},
    {"Label9",    1440,  240,  Any,  Any, "Command Sent"},
    {"Label23",   1080,  480, 2415,  255, nullptr},
    {"Label39",    240, 1560,  Any,  Any, "TimerConflicts"},
    {"Label41",   1920, 1560,  Any,  Any, "0"},
    {"Label40",    240, 1920,  Any,  Any, "WriteConflicts"},
    {"Label42",   1920, 1920,  Any,  Any, "0"},
    {"Text5",     1920, 2280,  Any,  Any, nullptr},
    {"Label30",   2880, 2280,  Any,  Any, "DDS Generators"},
    {"Text8",     1920, 2640,  Any,  Any, "8"},
    {"Label31",   2880, 2640,  Any,  Any, "Refresh Rate (Hz)"},
    {"Command17",  240, 2400,  975,  495, "Reload Database"},
    {"List8",      240, 3120, 4575, 1500, nullptr},
    {"Label44",    240, 4680, 4575,  255, nullptr},
    {"Label3",     240, 4920, 4575,  255, nullptr},
    // 855 wide rather than 735, so that "Identify" stands on one line at a readable size.
    {"Command13", 5400,  840,  855,  615, "Identify Ports"},
    {"Command12", 5400, 1560,  855,  615, "Reset Values"},
    {"Command14", 5400, 2280,  855,  615, "Rescan Ports"},
    {"Command11", 5640,  240,  375,  375, "X"},
    // Language panel.
    {"Command26", 1560,  240,  375,  375, "X"},
};
// clang-format on

void ExpectPlace(const QWidget* w, const Place& p) {
    // The geometry is relative to the parent widget, which is why the table counts from the
    // containing frame and not from the window's corner.
    const QRect r = w->geometry();
    const QRect want = TwipRect(p.left, p.top, p.width, p.height);
    // Each side is compared on its own and without stopping, so one run reports all the wrong
    // sides of a control. The guards also keep a converted -1 from being compared as if it were a
    // place.
    if (p.left != Any) {
        EXPECT_EQ(r.left(), want.left()) << "left";
    }
    if (p.top != Any) {
        EXPECT_EQ(r.top(), want.top()) << "top";
    }
    if (p.width != Any) {
        EXPECT_EQ(r.width(), want.width()) << "width";
    }
    if (p.height != Any) {
        EXPECT_EQ(r.height(), want.height()) << "height";
    }
    if (p.caption) {
        EXPECT_EQ(CaptionOf(w), QString::fromUtf8(p.caption));
    }
}

// Controls are found by object name at any depth, so the table needs no note of which frame holds
// which control. A name used twice inside the window would make the lookup ambiguous.
TEST_F(WindowLayoutTest, EveryControlStandsWhereTheLayoutPutsItWithItsCaption) {
    // The size is that of the window's inside, without the title bar and borders the window system
    // adds.
    EXPECT_EQ(window.size(), QSize(Px(15255), Px(8565)));
    for (const Place& p : kMainWindow) {
        SCOPED_TRACE(p.control);
        const QWidget* w = find(p.control);
        ASSERT_NE(w, nullptr);
        ExpectPlace(w, p);
    }
}

// Reads the state the fixture leaves after showing the window, before any panel is opened, and
// then opens the control box just long enough to test the stacking of the buttons beneath it.
TEST_F(WindowLayoutTest, OnlyTheThreeOverlayPanelsStartHidden) {
    const QSet<QString> hidden = {QStringLiteral("Frame3"), QStringLiteral("Frame4"),
                                  QStringLiteral("Frame7")};
    for (const Place& p : kMainWindow) {
        const QWidget* w = find(p.control);
        ASSERT_NE(w, nullptr) << p.control;
        // isHidden tells whether the widget itself was hidden. isVisible would also be false for
        // controls inside a closed panel, so Start in Frame3 counts as not hidden here although
        // nobody can see it yet.
        EXPECT_EQ(w->isHidden(), hidden.contains(QString::fromLatin1(p.control))) << p.control;
    }
    // The control box reaches down onto the short row of channel buttons; there the buttons stay on top
    // and usable.
    find("Frame3")->show();
    for (int channel : {125, 126, 127}) {
        // Channels are numbered from 1 and buttons from 0, so channel 125 is button 124.
        QPushButton* b = window.channelButton(channel - 1);
        b->show(); // as when its generator is found
        // The middle of the button's top edge in its parent's coordinates: a button 40 wide at
        // (100, 300) gives (120, 300).
        const QPoint topEdge = b->geometry().topLeft() + QPoint(b->width() / 2, 0);
        // The point must lie under the panel as well, or the next check would pass without any
        // overlap to decide. Comparing the two geometries needs the button and the panel to share
        // a parent.
        ASSERT_TRUE(find("Frame3")->geometry().contains(topEdge));
        // childAt answers with the topmost visible child at the point, so a panel lying above the
        // button would be returned in its place, or one of the panel's own controls.
        EXPECT_EQ(b->parentWidget()->childAt(topEdge), b) << "channel " << channel;
    }
    find("Frame3")->hide();

    for (const char* box : {"Check11", "Check2", "Check4", "Check1", "Check10", "Check9", "Check8", "Check7",
                            "Check5", "Check3"})
        EXPECT_TRUE(find<QCheckBox>(box)->isChecked()) << box << " is ticked at start";
    EXPECT_TRUE(find<QRadioButton>("Option1")->isChecked()) << "Square is the waveform at start";
    EXPECT_FALSE(find("Command20")->isEnabled());
    EXPECT_FALSE(find("Command16")->isEnabled());
}

// The splash has a table of its own because its control names repeat: Image1 and Label1 are also
// controls of the main window, with other places. The lookup therefore starts from the splash and
// does not use the fixture's find.
TEST_F(WindowLayoutTest, SplashWindowLayout) {
    const Place splash[] = {
        {"lblProductName", 960, 480, Any, Any, "Halvex!"},
        {"Image1", 360, 2520, 2550, 2100, nullptr},
        {"Label1", 600, 6240, 6615, 495, nullptr},
    };
    const SplashWindow& s = window.splash();
    EXPECT_EQ(s.size(), QSize(Px(7650), Px(6915)));
    for (const Place& p : splash) {
        SCOPED_TRACE(p.control);
        const QWidget* w = s.findChild<QWidget*>(QString::fromLatin1(p.control));
        ASSERT_NE(w, nullptr);
        ExpectPlace(w, p);
    }
}

// Colours as the layout gives them, as red, green, blue.
TEST_F(WindowLayoutTest, PanelsListsAndButtonsHaveTheirColours) {
    // Which palette entry or helper holds the colour differs by kind of control, so each case
    // names the one to read.
    enum Paint { Background, ListBase, ButtonFace };
    struct Colour {
        const char* control;
        Paint paint;
        QColor colour;
    };
    const QColor lightGreen(192, 255, 192), lightCyan(192, 255, 255), lightRed(255, 192, 192),
        red(255, 128, 128), white(255, 255, 255);
    const Colour cases[] = {
        {"Frame2", Background, lightGreen},  {"Frame6", Background, lightGreen},
        {"Frame5", Background, lightGreen},  {"Frame1", Background, lightGreen},
        {"Frame3", Background, lightCyan},   {"Frame4", Background, lightCyan},
        {"Frame7", Background, lightCyan},   {"List1", ListBase, white},
        {"List9", ListBase, lightCyan},      {"List8", ListBase, lightCyan},
        {"Label22", Background, white},      {"Label23", Background, white},
        {"Label41", Background, white},      {"Label42", Background, white},
        {"Command3", ButtonFace, lightRed},  {"Command7", ButtonFace, red},
        {"Command11", ButtonFace, lightRed}, {"Command26", ButtonFace, lightRed},
    };
    for (const Colour& c : cases) {
        SCOPED_TRACE(c.control);
        const QWidget* w = find(c.control);
        ASSERT_NE(w, nullptr);
        switch (c.paint) {
        case Background:
            // The palette's window colour reaches the screen only if the widget fills its own
            // background, and a label does not do so by default. Without this check a right
            // palette could go with a panel or label that shows its parent's colour.
            EXPECT_TRUE(w->autoFillBackground());
            EXPECT_EQ(w->palette().color(QPalette::Window), c.colour);
            break;
        case ListBase:
            // Lists fill their inside from the Base entry; their Window entry would say nothing
            // about what is seen there.
            EXPECT_EQ(w->palette().color(QPalette::Base), c.colour);
            break;
        case ButtonFace: {
            Rgb face;
            // The helper reports success and writes the colour through the pointer, so the test
            // stops on failure before face is read.
            ASSERT_TRUE(ButtonColour(qobject_cast<const QPushButton*>(w), &face));
            EXPECT_EQ(QColor(face.red, face.green, face.blue), c.colour);
            break;
        }
        }
    }
}

// Until a language file is read, each control shows its English text; the custom set window has its own
// test beside it.
TEST_F(WindowLayoutTest, WithoutALanguageFileEveryControlShowsItsEnglishText) {
    // Keys have the form control, dot, property. The part before the first dot finds the widget
    // and the ending chooses between tooltip and caption: Command3.ToolTipText would compare the
    // tooltip of Command3.
    for (const EnglishText& e : EnglishControlTexts) {
        SCOPED_TRACE(e.key);
        const QString key = QString::fromLatin1(e.key);
        if (key.startsWith(u"ManualEntry."))
            continue;
        const bool tooltip = key.endsWith(u".ToolTipText");
        const QString control = key.section(u'.', 0, 0);
        QList<const QWidget*> shown;
        // This key names a whole window, taken from its accessor; CaptionOf then reads its title.
        if (control == u"ChannelIdentifier") {
            shown.append(&window.channelIdentifier());
        } else if (control == u"Channel(A)") {
            // The buttons' tooltips tell their state after the text (a test of its own).
            for (int i = 0; i < ChannelCount; ++i)
                EXPECT_TRUE(
                    e.matches(tooltip ? window.channelToolTip(i) : CaptionOf(window.channelButton(i))));
            // All the channel buttons share one text and were compared in the loop above, so
            // nothing is left to put in the list.
            continue;
        } else {
            shown.append(find(control.toLatin1().constData()));
        }
        for (const QWidget* w : shown) {
            ASSERT_NE(w, nullptr);
            const QString text = tooltip ? w->toolTip() : CaptionOf(w);
            EXPECT_TRUE(e.matches(text)) << text.toStdString();
        }
    }
}

// What the operator sees is exactly the layout's colour: nothing of the style's drawing (a frame's shade, a
// gradient) darkens the free space of a panel, the inside of a list or the face of a coloured button.
TEST_F(WindowLayoutTest, PanelsListsAndButtonsArePaintedInExactlyTheirColours) {
    // Says where to sample, since each kind has something of its own to avoid: child controls in a
    // panel, the border of a list, the caption of a button.
    enum Where { FreeSpace, ListInside, ButtonEdge };
    struct Case {
        const char* control;
        Where where;
        QColor colour;
    };
    const QColor lightGreen(192, 255, 192), lightCyan(192, 255, 255), lightRed(255, 192, 192),
        red(255, 128, 128);
    const Case cases[] = {
        {"Frame2", FreeSpace, lightGreen}, {"Frame6", FreeSpace, lightGreen},
        {"Frame5", FreeSpace, lightGreen}, {"Frame1", FreeSpace, lightGreen},
        {"Frame3", FreeSpace, lightCyan},  {"Frame4", FreeSpace, lightCyan},
        {"Frame7", FreeSpace, lightCyan},  {"List9", ListInside, lightCyan},
        {"List8", ListInside, lightCyan},  {"Command3", ButtonEdge, lightRed},
        {"Command7", ButtonEdge, red},
    };
    // The overlay panels start hidden; they are opened so that they and the lists and buttons
    // inside them are grabbed as the operator sees them.
    for (const char* panel : {"Frame3", "Frame4", "Frame7"})
        find(panel)->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* w = find(c.control);
        ASSERT_NE(w, nullptr);
        // The viewport is the scrolling area's inside without its border, and it is the widget the
        // rows are painted on.
        if (c.where == ListInside)
            w = qobject_cast<QAbstractScrollArea*>(w)->viewport();
        const QImage image = w->grab().toImage();
        // The image is in device pixels while the points below are in widget units. At a ratio of
        // 2, point (10, 7) is read at pixel (20, 14).
        const qreal ratio = image.devicePixelRatio();
        // Three more units on each side keep the frame line and its smoothed edge out of the
        // sample.
        QRect inside = w->contentsRect().adjusted(3, 3, -3, -3);
        // A strip 3 wide and 6 high, centred on the button's height. For a height of 30 it spans x
        // 3 to 5 and y 12 to 17, which at steps of two gives six points.
        if (c.where == ButtonEdge) // left of the caption
            inside = QRect(3, w->height() / 2 - 3, 3, 6);
        int looked = 0;
        int wrong = 0;
        QColor seen;
        for (int y = inside.top(); y <= inside.bottom(); y += 2)
            for (int x = inside.left(); x <= inside.right(); x += 2) {
                // A point covered by a child control shows that control's colour, so only bare
                // panel counts.
                if (c.where == FreeSpace && w->childAt(x, y))
                    continue;
                // Counted after the skip, so it holds only points that were really compared.
                ++looked;
                const QColor pixel = image.pixelColor(int(x * ratio), int(y * ratio));
                // The match is exact, with no tolerance: a shade off by one in a single channel
                // counts as wrong.
                if (pixel != c.colour) {
                    ++wrong;
                    // Keeps the last wrong colour as the example for the failure message.
                    seen = pixel;
                }
            }
        // If children covered the whole panel or the rectangle were empty, wrong would stay 0 and
        // the next check would pass on nothing; this one fails instead.
        EXPECT_GT(looked, 0);
        // One expectation for each control, with totals, in place of a failure for every wrong
        // pixel.
        EXPECT_EQ(wrong, 0) << "of " << looked << ", for instance " << seen.red() << ',' << seen.green()
                            << ',' << seen.blue();
    }
}

} // namespace
} // namespace halvex::test
