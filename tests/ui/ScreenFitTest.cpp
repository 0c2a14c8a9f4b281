// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a screen smaller than itself: the window takes the screen's free area and its
// surface scrolls, every control at its full place, size and font, so that each of them, Quit included,
// can be scrolled into view and clicked; on a large enough screen there is nothing to scroll.
#include "WindowFixture.h"

#include "ui/ScreenFit.h"
#include "ui/Twips.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>

namespace halvex::test {
namespace {

using ScreenFitTest = WindowFixture;

constexpr QSize FullSize(1017, 571); // 15255 x 8565 twips

TEST(ScreenFit, TheWindowTakesTheRoomItNeedsWithAScrollBarWhereTheSurfaceDoesNotFit) {
    constexpr int Bar = 16;
    struct Case {
        const char* screen;
        QSize room; // the free area less the window's frame
        QSize window;
    };
    const Case cases[] = {
        {"a desktop", {1920, 1040}, FullSize},
        {"exactly the surface", FullSize, FullSize},
        {"too narrow, with room below for the bar", {800, 600}, {800, 571 + Bar}},
        {"too narrow, and the bar makes it too low", {800, 580}, {800, 580}},
        {"too low, with room beside it for the bar", {1366, 520}, {1017 + Bar, 520}},
        {"too low, and the bar makes it too narrow", {1020, 520}, {1020, 520}},
        {"too small both ways", {640, 480}, {640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(FittedWindowSize(FullSize, c.room, Bar), c.window);
    }
}

// Where every control of the window's surface and panels stands, in pixels of the surface, and the size
// of its font.
QMap<QString, std::pair<QRect, double>> Places(MainWindow& window) {
    QMap<QString, std::pair<QRect, double>> places;
    QWidget* surface = window.scrollArea()->widget();
    for (QWidget* w : surface->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString key = w->objectName() + u'/' + w->parentWidget()->objectName();
        if (w->objectName() == QLatin1String("Channel"))
            key += QString::number(w->property("index").toInt());
        places.insert(key, {QRect(w->mapTo(surface, QPoint(0, 0)), w->size()), w->font().pointSizeF()});
    }
    return places;
}

TEST_F(ScreenFitTest, ASmallerScreenScrollsTheWindowAtItsFullSizeAndALargeOneShowsItWhole) {
    const QSize frame = window.frameGeometry().size() - window.size();
    const auto full = Places(window);
    ASSERT_GT(full.size(), 127 + 100);
    ASSERT_FALSE(window.scrolls());
    struct Case {
        const char* screen;
        QSize available;
        bool across; // a scroll bar along the bottom
        bool down;   // and one along the right
    };
    const Case cases[] = {
        {"1600 x 1200 at a scale factor of 2", {800, 600}, true, false},
        {"a small laptop with a panel", {1366, 520}, false, true},
        {"a netbook", {640, 480}, true, true},
        {"a desktop", {1920, 1040}, false, false},
        {"exactly the window and its frame", FullSize + frame, false, false},
    };
    QScrollArea* scroll = window.scrollArea();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        window.FitTo(c.available);
        QCoreApplication::processEvents();
        EXPECT_LE(window.width() + frame.width(), c.available.width());
        EXPECT_LE(window.height() + frame.height(), c.available.height());
        EXPECT_EQ(window.scrolls(), c.across || c.down);
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), c.across);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.down);
        EXPECT_EQ(Places(window), full) << "a control moved, changed its size or its font";

        // Quit, at the far right of the top row, and the last channel button, at the bottom right, can
        // be scrolled into view and stand there whole.
        for (QWidget* far : {find("Command3"), static_cast<QWidget*>(window.channelButton(123))}) {
            window.channelButton(123)->show();
            scroll->ensureWidgetVisible(far, 0, 0);
            const QRect shown(far->mapTo(scroll->viewport(), QPoint(0, 0)), far->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << far->objectName().toStdString();
        }
        scroll->ensureWidgetVisible(find("Text1"), 0, 0);
    }
    EXPECT_EQ(window.size(), FullSize);
    EXPECT_EQ(find("Command3")->geometry(), TwipRect(14280, 0, 855, 450));
}

TEST_F(ScreenFitTest, TabScrollsTheControlThatTakesTheFocusIntoView) {
    window.FitTo(QSize(640, 480));
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.scrolls());
    QScrollArea* scroll = window.scrollArea();
    // From the field in front of it, Tab goes on to the clear button at the right end of Email(s).
    for (const char* name : {"Command3", "Text13"}) {
        SCOPED_TRACE(name);
        QWidget* control = find(name);
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(control->hasFocus());
        const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(scroll->viewport()->rect().intersects(shown))
            << "at " << shown.x() << "," << shown.y() << " of a view " << scroll->viewport()->width() << " x "
            << scroll->viewport()->height();
    }
}

TEST_F(ScreenFitTest, MovedToAScreenTooSmallTheWindowScrollsAndQuitCanBeClicked) {
    QScreen* laptop = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String("Laptop"))
            laptop = s;
    if (!laptop)
        GTEST_SKIP() << "the platform has no second screen";
    ASSERT_EQ(laptop->availableGeometry().size(), QSize(800, 600));
    ASSERT_FALSE(window.scrolls());

    window.windowHandle()->setScreen(laptop);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.scrolls());
    EXPECT_TRUE(laptop->availableGeometry().contains(window.frameGeometry()));
    QSignalSpy quit(&window, &MainWindow::quitClicked);
    Click("Command3");
    EXPECT_EQ(quit.count(), 1);

    window.windowHandle()->setScreen(QGuiApplication::primaryScreen());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.scrolls());
    EXPECT_EQ(window.size(), FullSize);
}

} // namespace
} // namespace halvex::test
