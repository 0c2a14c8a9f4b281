// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

namespace halvex {

// How much smaller than its full size a window is drawn so that it, with its frame, fits into the
// screen's `available` area: 1 where it fits, and never more than 1. The window shrinks as a whole by
// one factor for width and height, so every control keeps its place relative to the others.
double FitFactor(QSize full, QSize frame, QSize available);

// Draws `surface` and every control on it, and in its panels, at `factor` of their full places, sizes
// and fonts. The full layout is kept aside on the first call, so a later factor (the window moved to
// another screen) starts again from it and 1 gives it back exactly.
void ScaleControls(QWidget* surface, double factor);

// The factor the window holding `w` is drawn at: 1 unless ScaleControls scaled it.
double DrawnScale(const QWidget* w);

} // namespace halvex
