// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

namespace halvex {

// The size a window is given whose surface is `full` big, on a screen whose free area leaves `room` for
// it (the window's frame already taken off). Where the surface fits, the window is the surface exactly;
// where it does not, the window takes the room it has and its surface scrolls, with a scroll bar of
// `scrollBarExtent` pixels along each side that needs one. The surface is never drawn smaller: its
// captions would fall below a readable size.
QSize FittedWindowSize(QSize full, QSize room, int scrollBarExtent);

} // namespace halvex
