// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace halvex {

namespace {

// The sine is drawn as 120 straight pieces from the left edge of `box` to the right, its crests
// touching top and bottom. Y grows downwards in Qt, so the minus makes the wave rise first: with 3
// periods the first crest is at i = 10, where the sine is 1 and y is the box's top.
QPainterPath Wave(QRectF box, double periods) {
    QPainterPath path;
    const int steps = 120;
    for (int i = 0; i <= steps; ++i) {
        const double x = box.left() + box.width() * i / steps;
        const double y =
            box.center().y() - box.height() / 2 * std::sin(2 * std::numbers::pi * periods * i / steps);
        // The first point only places the pen; a lineTo here would draw a stray line from the
        // origin.
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    return path;
}

QPixmap Blank(int width, int height) {
    QPixmap pixmap(width, height);
    // A new pixmap's pixels are undefined until filled, and the corners around a round picture
    // have to stay clear.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

// All measures but the half-pixel inset follow `size`: the rim is 1 wide at 16 and 4 at 64. The
// painter's pen, brush and hint are left changed.
void PaintProgramIcon(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(192, 255, 192));
    p.setPen(QPen(QColor(0, 96, 0), size / 16.0));
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    p.setPen(QPen(QColor(0, 0, 160), size / 10.0));
    // With the face's brush still set, drawPath would fill the wave's bows as well.
    p.setBrush(Qt::NoBrush);
    p.drawPath(Wave(QRectF(size * 0.15, size * 0.3, size * 0.7, size * 0.4), 2));
}

QIcon ProgramIcon() {
    // Painted once: the application keeps it as its own window icon, which it lets go as it ends.
    if (const QIcon kept = QGuiApplication::windowIcon(); !kept.isNull())
        return kept;
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pixmap = Blank(size, size);
        QPainter p(&pixmap);
        PaintProgramIcon(p, size);
        icon.addPixmap(pixmap);
    }
    // Storing the icon is what lets the next call return early; an icon the application already
    // has is likewise returned instead of this one.
    QGuiApplication::setWindowIcon(icon);
    return icon;
}

QPixmap FlagPicture() {
    // Four colour fields on a pole: a flag of no country, standing for "choose a language".
    QPixmap pixmap = Blank(76, 36);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(2, 1, 3, 34), QColor(90, 90, 90));
    const QColor fields[4] = {QColor(0, 85, 164), QColor(255, 255, 255), QColor(0, 150, 70),
                              QColor(230, 40, 40)};
    // i % 2 picks the column and i / 2 the row, so field 3 starts at (6 + 34, 2 + 14) = (40, 16).
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(6 + (i % 2) * 34, 2 + (i / 2) * 14, 34, 14), fields[i]);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::NoBrush);
    // The outline goes on last, over the fields, and gives the white one a visible edge.
    p.drawRect(QRect(6, 2, 68, 28));
    return pixmap;
}

// Painted from back to front: case, display, wave, knobs. The wave's box, 20 to 150 by 36 to 86,
// lies inside the display.
QPixmap SplashPicture() {
    QPixmap pixmap = Blank(170, 140);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 40, 48));
    p.setPen(QPen(QColor(120, 120, 130), 2));
    p.drawRoundedRect(QRectF(4, 14, 162, 112), 8, 8);
    p.setBrush(QColor(16, 48, 24));
    p.drawRect(QRectF(16, 26, 138, 70));
    p.setPen(QPen(QColor(120, 255, 140), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Wave(QRectF(20, 36, 130, 50), 3));
    p.setPen(Qt::NoPen);
    const QColor knobs[3] = {QColor(255, 192, 192), QColor(255, 255, 192), QColor(192, 255, 192)};
    // The centres fall at x = 40, 85 and 130; with radius 7 the knobs fill y 103 to 117, between
    // the display's end at 96 and the case's at 126.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(knobs[i]);
        p.drawEllipse(QPointF(40 + i * 45, 110), 7, 7);
    }
    return pixmap;
}

QPixmap IdentifierPicture() {
    QPixmap pixmap = Blank(41, 41);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 110, 170));
    p.drawEllipse(QPointF(14, 11), 6, 6);
    p.drawRoundedRect(QRectF(5, 19, 18, 16), 6, 6);
    // The figure is drawn without a pen; the two squares need the outline, so the pen is set only
    // now.
    p.setBrush(QColor(192, 255, 192));
    p.setPen(QPen(QColor(0, 96, 0), 1));
    p.drawRect(QRectF(25, 8, 13, 13));
    p.drawRect(QRectF(25, 24, 13, 13));
    return pixmap;
}

} // namespace halvex
