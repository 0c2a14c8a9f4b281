// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelState.h"

#include <QString>

namespace halvex {

// A colour as red, green, blue; the core does not include QtGui.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The status colours: a channel's button, and while its control box is open, the box and its
// program-name list. The window's palette takes its light red and light green from here.
constexpr Rgb StoppedColour{255, 192, 192}; // light red
constexpr Rgb PausedColour{255, 255, 192};  // light yellow
constexpr Rgb RunningColour{192, 255, 192}; // light green
constexpr Rgb HeldColour{255, 224, 192};    // light orange

// Which of the four state buttons of the control box is bold.
enum class StateButton { Start, Pause, Hold, Finish };

// How a channel's status is painted: the bold state button, whether the elapsed field may be edited,
// and the colour of the control box, its program-name list and the channel's button.
struct StatusLook {
    StateButton boldButton = StateButton::Finish;
    bool elapsedEditable = true;
    Rgb colour;
    friend bool operator==(const StatusLook&, const StatusLook&) = default;
};

// The Stopped, Paused, Running and Held looks.
StatusLook LookOfStatus(std::int32_t status);

// What the tick and the channel operations show in the window. The main window implements it; tests
// record the calls. Every call concerns one control and may be ignored by a window that lacks it.
class ChannelDisplay {
public:
    virtual ~ChannelDisplay() = default;
    // The caption of channel button `channel` (made by ChannelCaption).
    virtual void setChannelCaption(int channel, const QString& caption) = 0;
    // The background colour of channel button `channel` alone.
    virtual void setChannelColour(int channel, Rgb colour) = 0;
    // Selects row `row` of the open channel's step list (List7).
    virtual void selectStepRow(int row) = 0;
    // The open channel's elapsed whole seconds (Text9).
    virtual void setElapsedText(const QString& text) = 0;
    // The conflict counters (Label41, Label42).
    virtual void setTimerConflicts(const QString& text) = 0;
    virtual void setWriteConflicts(const QString& text) = 0;
    // Paints a channel's status: the four state buttons' fonts, Text9's enabled state, and the colour of
    // Frame3, List9 and channel button `channel`.
    virtual void paintChannelStatus(int channel, const StatusLook& look) = 0;
};

} // namespace halvex
