// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace halvex {

// The waveform a channel is set to, as the three exclusive buttons Square (Option1), Sine (Option2) and
// Triangle (Option3) choose it. A configuration or channel file can clear all three: that is None, and
// a channel loaded then keeps the waveform it had.
enum class Waveform { None, Square, Sine, Triangle };

// The number a channel stores for a waveform and the waveform command carries: 2 Square, 0 Sine,
// 1 Triangle; nothing for None.
constexpr std::optional<int> ChannelWaveformNumber(Waveform waveform) {
    switch (waveform) {
    case Waveform::Square:
        return 2;
    case Waveform::Sine:
        return 0;
    case Waveform::Triangle:
        return 1;
    case Waveform::None:
        break;
    }
    return std::nullopt;
}

// The button of a waveform: 1 Square, 2 Sine, 3 Triangle (the n of "Option<n>"), 0 for None.
constexpr int WaveformButton(Waveform waveform) {
    switch (waveform) {
    case Waveform::Square:
        return 1;
    case Waveform::Sine:
        return 2;
    case Waveform::Triangle:
        return 3;
    case Waveform::None:
        break;
    }
    return 0;
}

// The waveform of button `n` (1 to 3); None for any other number.
constexpr Waveform WaveformOfButton(int n) {
    switch (n) {
    case 1:
        return Waveform::Square;
    case 2:
        return Waveform::Sine;
    case 3:
        return Waveform::Triangle;
    default:
        return Waveform::None;
    }
}

} // namespace halvex
