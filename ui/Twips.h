// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace halvex {

// The forms are laid out in twips, 1440 to the inch: 15 twips make one pixel at 96 dots per inch. Qt's
// high-DPI scaling takes the pixels on from there, so the layout keeps its proportions on every screen.
constexpr int TwipsPerPixel = 15;

constexpr int Px(int twips) {
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

constexpr QRect TwipRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

} // namespace halvex
