// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowScale.h"

#include <QFont>
#include <QGroupBox>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace halvex {

namespace {

const char* const FullGeometry = "halvexFullGeometry";
const char* const FullPoints = "halvexFullPoints";
const char* const Scale = "halvexScale";

int Scaled(int pixels, double factor) {
    return int(std::lround(pixels * factor));
}

void ScaleFont(QWidget* w, double factor) {
    // Only a font of the control's own: the others inherit theirs from the frame or the surface. A
    // control with a style sheet of its own (a coloured button) holds the font it was polished with.
    if (!w->testAttribute(Qt::WA_SetFont) && w->styleSheet().isEmpty())
        return;
    QVariant full = w->property(FullPoints);
    if (!full.isValid()) {
        full = w->font().pointSizeF();
        w->setProperty(FullPoints, full);
    }
    QFont font = w->font();
    font.setPointSizeF(full.toDouble() * factor);
    w->setFont(font);
}

void ScaleControl(QWidget* w, double factor) {
    QVariant full = w->property(FullGeometry);
    if (!full.isValid()) {
        full = w->geometry();
        w->setProperty(FullGeometry, full);
    }
    const QRect r = full.toRect();
    w->setGeometry(Scaled(r.x(), factor), Scaled(r.y(), factor), Scaled(r.width(), factor),
                   Scaled(r.height(), factor));
    ScaleFont(w, factor);
    // The panels hold controls of their own; the other controls' insides (a list's scroll bars, a
    // field's frame) follow their control's size.
    if (qobject_cast<QGroupBox*>(w))
        for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            ScaleControl(child, factor);
}

} // namespace

double FitFactor(QSize full, QSize frame, QSize available) {
    if (full.isEmpty())
        return 1;
    const double across = double(available.width() - frame.width()) / full.width();
    const double down = double(available.height() - frame.height()) / full.height();
    return std::clamp(std::min(across, down), 0.1, 1.0);
}

void ScaleControls(QWidget* surface, double factor) {
    ScaleFont(surface, factor);
    for (QWidget* child : surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ScaleControl(child, factor);
    surface->window()->setProperty(Scale, factor);
}

double DrawnScale(const QWidget* w) {
    const QVariant scale = w->window()->property(Scale);
    return scale.isValid() ? scale.toDouble() : 1.0;
}

} // namespace halvex
