// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace halvex {

// The program's pictures, drawn rather than shipped, so they scale and need no image files.

// The window icon: a wave on a round face.
QIcon ProgramIcon();
// Paints that icon into a square of the given side; the icon files the desktop shows are painted by it too.
void PaintProgramIcon(QPainter& painter, int size);
// The small flag at the top of the main window that opens the language panel.
QPixmap FlagPicture();
// The picture of the splash window: a generator's wave over its display.
QPixmap SplashPicture();
// The picture beside the channel identifier's list: people and channel numbers.
QPixmap IdentifierPicture();

} // namespace halvex
