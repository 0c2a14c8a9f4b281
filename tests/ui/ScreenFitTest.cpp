// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a screen smaller than itself: it is drawn smaller as a whole, so that every control,
// Quit included, stays on the screen and can be clicked, and at full size it is the layout exactly.
#include "WindowFixture.h"

#include "ui/Twips.h"

#include <QGroupBox>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>

#include <cmath>

namespace halvex::test {
namespace {

using ScreenFitTest = WindowFixture;

constexpr QSize FullSize(1017, 571); // 15255 x 8565 twips

// Where every control of the window's surface and panels stands, in pixels of the surface.
QMap<QString, QRect> Places(MainWindow& window) {
    QMap<QString, QRect> places;
    QWidget* surface = window.centralWidget();
    for (QWidget* w : surface->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString key = w->objectName() + u'/' + w->parentWidget()->objectName();
        if (w->objectName() == QLatin1String("Channel"))
            key += QString::number(w->property("index").toInt());
        places.insert(key, QRect(w->mapTo(surface, QPoint(0, 0)), w->size()));
    }
    return places;
}

// Every control stands inside the window, at its full-size place and size drawn at `factor`.
void ExpectScaled(MainWindow& window, const QMap<QString, QRect>& full, double factor) {
    const QMap<QString, QRect> now = Places(window);
    ASSERT_EQ(now.keys(), full.keys());
    const QRect inside = window.centralWidget()->rect();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const QRect& r = it.value();
        const QRect& f = full[it.key()];
        const std::string name = it.key().toStdString();
        EXPECT_TRUE(inside.contains(r)) << name << " at " << r.x() << "," << r.y();
        // A control inside a panel carries the panel's rounding and its own.
        EXPECT_NEAR(r.x(), f.x() * factor, 1.5) << name;
        EXPECT_NEAR(r.y(), f.y() * factor, 1.5) << name;
        EXPECT_NEAR(r.width(), f.width() * factor, 1) << name;
        EXPECT_NEAR(r.height(), f.height() * factor, 1) << name;
    }
}

TEST_F(ScreenFitTest, ASmallerScreenDrawsTheWholeWindowSmallerAndFullSizeGivesTheLayoutBack) {
    const QSize frame = window.frameGeometry().size() - window.size();
    const QMap<QString, QRect> full = Places(window);
    ASSERT_GT(full.size(), 127 + 100);
    struct Case {
        const char* screen;
        QSize available;
        double factor; // how much the window is drawn smaller
    };
    const Case cases[] = {
        {"1600 x 1200 at a scale factor of 2", {800, 600}, (800.0 - frame.width()) / FullSize.width()},
        {"a small laptop with a panel", {1366, 520}, (520.0 - frame.height()) / FullSize.height()},
        {"a desktop", {1920, 1040}, 1},
        {"exactly the window and its frame", FullSize + frame, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        window.FitTo(c.available);
        EXPECT_DOUBLE_EQ(window.drawnScale(), c.factor);
        EXPECT_LE(window.width() + frame.width(), c.available.width());
        EXPECT_LE(window.height() + frame.height(), c.available.height());
        EXPECT_NEAR(window.width(), FullSize.width() * c.factor, 1);
        ExpectScaled(window, full, c.factor);
        const QFont quit = find("Command3")->font();
        EXPECT_NEAR(quit.pointSizeF(), 8.25 * c.factor, 0.01) << "the fonts shrink with the places";
    }
    // Back at full size, the layout's own places and fonts, to the pixel.
    EXPECT_EQ(window.size(), FullSize);
    EXPECT_EQ(find("Command3")->geometry(), TwipRect(14280, 0, 855, 450));
    EXPECT_EQ(find("Frame4")->geometry(), TwipRect(480, 600, 6375, 5415));
    EXPECT_EQ(find("Command14")->geometry(), TwipRect(5400, 2280, 735, 615)) << "inside the Advanced menu";
    EXPECT_EQ(find("Command11")->font().pointSizeF(), 12);
}

TEST_F(ScreenFitTest, MovedToAScreenTooSmallTheWindowShrinksAndQuitCanBeClicked) {
    QScreen* laptop = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String("Laptop"))
            laptop = s;
    if (!laptop)
        GTEST_SKIP() << "the platform has no second screen";
    ASSERT_EQ(laptop->availableGeometry().size(), QSize(800, 600));
    ASSERT_EQ(window.drawnScale(), 1);

    window.windowHandle()->setScreen(laptop);
    QCoreApplication::processEvents();
    EXPECT_LT(window.drawnScale(), 0.8);
    EXPECT_TRUE(laptop->availableGeometry().contains(window.frameGeometry()));
    QSignalSpy quit(&window, &MainWindow::quitClicked);
    Click("Command3");
    EXPECT_EQ(quit.count(), 1);

    window.windowHandle()->setScreen(QGuiApplication::primaryScreen());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.drawnScale(), 1);
    EXPECT_EQ(find("Command3")->geometry(), TwipRect(14280, 0, 855, 450));
}

} // namespace
} // namespace halvex::test
