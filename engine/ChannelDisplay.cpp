#include "engine/ChannelDisplay.h"

namespace halvex {

StatusLook LookOfStatus(std::int32_t status) {
    switch (status) {
    case Paused:
        return {StateButton::Pause, true, {255, 255, 192}};
    case Running:
        return {StateButton::Start, false, {192, 255, 192}};
    case Held:
        return {StateButton::Hold, true, {255, 224, 192}};
    case Stopped:
    default:
        return {StateButton::Finish, true, {255, 192, 192}};
    }
}

} // namespace halvex
