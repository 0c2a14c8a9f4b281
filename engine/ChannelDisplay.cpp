// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ChannelDisplay.h"

namespace halvex {

// Picks the look for a status code by a plain switch; only Running locks the elapsed field.
StatusLook LookOfStatus(std::int32_t status) {
    switch (status) {
    case Paused:
        return {StateButton::Pause, true, PausedColour};
    case Running:
        return {StateButton::Start, false, RunningColour};
    case Held:
        return {StateButton::Hold, true, HeldColour};
    case Stopped:
    // An unknown code, such as 7, looks Stopped.
    default:
        return {StateButton::Finish, true, StoppedColour};
    }
}

} // namespace halvex
