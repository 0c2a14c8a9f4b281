// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelDisplay.h"

class QPushButton;
class QWidget;

namespace halvex {

// The colours of the forms, as red, green, blue. Light green and light red are the Running and
// Stopped status colours.
namespace colours {
constexpr Rgb LightGreen = RunningColour;
constexpr Rgb LightCyan{192, 255, 255};
constexpr Rgb LightRed = StoppedColour;
constexpr Rgb Red{255, 128, 128};
constexpr Rgb White{255, 255, 255};
} // namespace colours

// The background of a frame, window or label.
void SetBackground(QWidget* widget, Rgb colour);
// The background of a list or text box, where its lines are drawn.
void SetBaseColour(QWidget* widget, Rgb colour);
// The face of a command button. Does nothing when the button already has that colour, so painting a
// channel on every status change costs nothing while its colour stays.
void SetButtonColour(QPushButton* button, Rgb colour);
// The colour a button was last given, or none.
bool ButtonColour(const QPushButton* button, Rgb* colour);

// A button that paints its own face in the colour it was given (as the style sheet of SetButtonColour
// would: a 1 px grey border, black while it has the focus, a darker face while pressed) says so once;
// SetButtonColour then records the colour and repaints it, without a style sheet of its own. A style
// sheet costs about 40 microseconds a button each time it is set, which at start-up, for 127 channel
// buttons, is a tenth of the time to the first paint.
void PaintsOwnFace(QPushButton* button);
// Paints such a button's face and caption.
void PaintOwnFace(QPushButton* button);

} // namespace halvex
