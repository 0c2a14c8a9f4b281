// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of every window, in every shipped language, fits the control that shows it at the
// program's fonts: a label or button may draw a long caption smaller, but never below the readable
// floor as it stands on the screen, and nothing may be cut.
#include "FakeMailService.h"
#include "ScriptedDialogs.h"

#include "PlatformFakes.h"
#include "generator/FakeSerialPort.h"
#include "i18n/LanguageList.h"
#include "support/Clock.h"
#include "ui/AdvancedMenu.h"
#include "ui/CaptionButton.h"
#include "ui/CaptionLabel.h"
#include "ui/ChannelIdentifier.h"
#include "ui/ControlBox.h"
#include "ui/Fonts.h"
#include "ui/LanguagePanel.h"
#include "ui/ProgramOptionsPanel.h"
#include "ui/Session.h"
#include "ui/SplashWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvex::test {
namespace {

// The smallest size a caption may stand on the screen in and still be read at a glance: 10 pixels at
// 96 dots per inch. A font asked for at 7 points comes out at 9 pixels, 6.75 points.
constexpr double ReadableFloor = 7.5;

// The size `font` really stands on the screen in, in points: its pixel size, whatever was asked for.
double OnScreenPoints(const QFont& font) {
    return QFontInfo(font).pointSizeF();
}

// Why `text` drawn in `font` with `flags` does not fit `room`, or an empty text when it does. Its lines
// must stand inside the room; a caption of one line in a control lower than its line spacing (the "+"
// of the category boxes) must keep its letters' ink inside.
QString Overflow(const QFont& font, const QRect& room, int flags, const QString& text) {
    if (OnScreenPoints(font) < ReadableFloor - 0.001)
        return QStringLiteral("smaller than readable");
    const QFontMetrics metrics(font);
    const QRect needed = metrics.boundingRect(room, flags, text);
    const bool oneLine = needed.height() < 2 * metrics.lineSpacing();
    const int height = oneLine && needed.height() > room.height() ? metrics.tightBoundingRect(text).height()
                                                                  : needed.height();
    if (needed.width() <= room.width() && height <= room.height())
        return {};
    return QStringLiteral("needs %1x%2, has %3x%4")
        .arg(needed.width())
        .arg(height)
        .arg(room.width())
        .arg(room.height());
}

// What is wrong with the caption of `w`, or an empty text when it fits.
QString CutCaption(QWidget* w) {
    w->ensurePolished();
    QString text;
    QFont font = w->font();
    QString why;
    if (auto* label = qobject_cast<CaptionLabel*>(w)) {
        text = label->text();
        font = label->captionFont();
        if (!text.isEmpty())
            why = Overflow(font, label->contentsRect(),
                           int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0), text);
    } else if (auto* button = qobject_cast<CaptionButton*>(w)) {
        text = button->text();
        font = button->captionFont();
        why = Overflow(font, button->captionRoom(), CaptionButton::CaptionFlags, text);
    } else if (auto* frame = qobject_cast<QGroupBox*>(w); frame && !frame->title().isEmpty()) {
        text = frame->title();
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = text;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = frame->alignment();
        const QRect title =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        if (!frame->rect().contains(title))
            why = QStringLiteral("the title runs past the frame");
        else if (OnScreenPoints(font) < ReadableFloor - 0.001)
            why = QStringLiteral("smaller than readable");
    } else if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
        text = label->text();
        why = QStringLiteral("a caption that cannot shrink");
    }
    if (why.isEmpty())
        return {};
    return QStringLiteral("%1 \"%2\" (%3 pt on the screen): %4")
        .arg(w->objectName(), text, QString::number(OnScreenPoints(font)), why);
}

// The captions of `window` that are cut or stand on the screen below the readable floor.
QStringList CutCaptions(QWidget* window) {
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (QString fault = CutCaption(w); !fault.isEmpty())
            cut.append(fault);
    return cut;
}

// A session over the shipped languages, with no generator; only its windows and texts are used.
class TextFitTest : public ::testing::Test {
public:
    TextFitTest() {
        const QDir shipped(QStringLiteral(HALVEX_LANGUAGES_DIR));
        QDir().mkpath(dir.filePath("Languages"));
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), dir.filePath("Languages/" + name));
    }

    QWidget* TopLevel(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name))
                return w;
        ADD_FAILURE() << name << " was never built";
        return nullptr;
    }

    // Measures with the window fitted to a screen's free area `available`, or at the window's own size.
    void CheckEveryLanguage(QSize available = {});

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FakeMailService mail;
    FixedClock clock{{}, "22/12/2026", "13:45:07"};
    FakeGuard guard;
    FakeLauncher launcher;
    Session session{dir.path(), Session::Platform{dialogs, mail, clock, guard, launcher,
                                                  [] { return std::make_unique<FakeSerialPort>(); },
                                                  [] { QCoreApplication::processEvents(); }}};
};

TEST_F(TextFitTest, TheFormsAreDrawnInAMetricStableFace) {
    // Where the layout's faces are missing, each is drawn in its metric twin, so captions take the same
    // room on every machine.
    struct Case {
        Face face;
        QStringList families; // the layout's own face first
    };
    const Case cases[] = {
        {Face::MsSansSerif, {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans"}},
        {Face::Arial, {"Arial", "Liberation Sans"}},
        {Face::CourierNew, {"Courier New", "Liberation Mono"}},
        {Face::Courier, {"Courier", "Nimbus Mono PS", "Courier New", "Liberation Mono"}},
    };
    for (const Case& c : cases) {
        // The font database names a face found through an alias with its foundry: "Nimbus Mono PS [urw]".
        const QString family = QFontInfo(MakeFont(c.face, 8.25)).family().section(QStringLiteral(" ["), 0, 0);
        EXPECT_TRUE(c.families.contains(family)) << family.toStdString();
    }
}

// Shows the window with its panels open, then loads each shipped language as the operator chooses it
// and measures every caption of every window at the size it is drawn in.
void TextFitTest::CheckEveryLanguage(QSize available) {
    MainWindow& window = session.window();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (available.isValid()) {
        window.FitTo(available);
        ASSERT_TRUE(window.scrolls()) << "the window fits the screen";
    }
    // The panels that open over the others are measured as they are shown.
    window.controlBox()->show();
    window.advancedMenu()->show();
    window.languagePanel()->show();

    for (int row = 0; row < LanguageRowCount; ++row) {
        QTest::mouseClick(window.languagePanel()->findChild<QRadioButton*>(LanguagePanel::OptionName(row)),
                          Qt::LeftButton);
        const LanguageTable& texts = session.texts();
        const std::string language = LanguageRows()[std::size_t(row)].builtInCaption;
        SCOPED_TRACE(language);
        ASSERT_EQ(window.languagePanel()->selectedOption(), EnglishOption + row)
            << "the language did not load";

        EXPECT_EQ(CutCaptions(&window), QStringList());
        EXPECT_EQ(CutCaptions(&window.channelIdentifier()), QStringList());
        if (QWidget* entry = TopLevel("ManualEntry")) {
            EXPECT_EQ(CutCaptions(entry), QStringList());
        }

        // The Apply drop-down shows each pattern's name whole when it is the chosen one.
        QComboBox* apply = window.optionsPanel()->applyList();
        QStyleOptionComboBox box;
        box.initFrom(apply);
        box.subControls = QStyle::SC_ComboBoxEditField;
        const QRect nameRoom =
            apply->style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, apply);
        for (int i = 0; i < apply->count(); ++i) {
            EXPECT_LE(apply->fontMetrics().horizontalAdvance(apply->itemText(i)), nameRoom.width() - 2)
                << apply->itemText(i).toStdString();
        }

        // The splash's status line in each of the texts that start-up and the search show there.
        SplashWindow& splash = window.splash();
        for (const QString& status :
             {texts.text(u"MSG1"), texts.text(u"MSG5"), texts.text(u"MSG9"), texts.text(u"MSG10"),
              texts.text(u"MSG12") + QStringLiteral(" 100 ") + texts.text(u"MSG13")}) {
            splash.ShowStatus(status);
            EXPECT_EQ(CutCaptions(&splash), QStringList());
        }
        splash.hide();
    }
}

// A caption that fits keeps its size; one too long for its control is drawn smaller, and drawn in the
// font it was measured in; one that cannot fit even then stops at the readable floor.
TEST_F(TextFitTest, ALongCaptionIsDrawnSmallerDownToTheFloor) {
    enum class Shown { AtItsSize, Smaller, AtTheFloor };
    struct Case {
        const char* what;
        const char* caption;
        QSize size;
        Face face;
        double points;
        Shown shown;
    };
    const Case cases[] = {
        {"a caption that fits", "Search", {49, 17}, Face::MsSansSerif, 8.25, Shown::AtItsSize},
        {"the + of the category boxes, taller than its button",
         "+",
         {17, 13},
         Face::Courier,
         12,
         Shown::AtItsSize},
        {"a word a little wider than its label",
         "Rechercher",
         {56, 17},
         Face::MsSansSerif,
         8.25,
         Shown::Smaller},
        {"a caption no size can hold",
         "Frequenzvervielfacher",
         {30, 17},
         Face::MsSansSerif,
         8.25,
         Shown::AtTheFloor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptionLabel label(QString::fromUtf8(c.caption));
        CaptionButton button(QString::fromUtf8(c.caption));
        // How a control with its caption drawn in `font` by the plain widget looks.
        const auto drawnIn = [&](QWidget& control, const QFont& font) {
            control.setFont(font);
            control.resize(c.size);
            return control.grab().toImage();
        };
        for (QWidget* control : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&button)}) {
            control->setFont(MakeFont(c.face, c.points));
            control->resize(c.size);
        }
        label.setWordWrap(true);
        const double shown = label.captionFont().pointSizeF();
        const QRect needed = QFontMetrics(label.captionFont())
                                 .boundingRect(label.contentsRect(), Qt::TextWordWrap, label.text());
        switch (c.shown) {
        case Shown::AtItsSize:
            EXPECT_EQ(shown, c.points);
            break;
        case Shown::Smaller:
            EXPECT_LT(shown, c.points);
            EXPECT_GE(OnScreenPoints(label.captionFont()), ReadableFloor);
            EXPECT_LE(needed.width(), c.size.width());
            break;
        case Shown::AtTheFloor:
            EXPECT_EQ(OnScreenPoints(label.captionFont()), ReadableFloor);
            EXPECT_GT(needed.width(), c.size.width());
            break;
        }

        QLabel plain(label.text());
        plain.setWordWrap(true);
        plain.setAlignment(label.alignment());
        EXPECT_EQ(label.grab().toImage(), drawnIn(plain, label.captionFont()))
            << "the label is not drawn in the font it was measured in";
        CaptionButton alreadySmall(button.text());
        EXPECT_EQ(button.grab().toImage(), drawnIn(alreadySmall, button.captionFont()))
            << "the button is not drawn in the font it was measured in";
    }
}

TEST_F(TextFitTest, EveryCaptionFitsInEveryLanguage) {
    CheckEveryLanguage();
}

// A screen of 1600 x 1200 at a scale factor of 2 leaves the window 800 x 600: the window scrolls, and its
// captions stand at the sizes they have on a large screen.
TEST_F(TextFitTest, EveryCaptionFitsInEveryLanguageOnASmallScreen) {
    CheckEveryLanguage(QSize(800, 600));
}

} // namespace
} // namespace halvex::test
