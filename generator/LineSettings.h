// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace halvex {

// A serial line's settings, as a generator model gives them and a port applies them.
struct LineSettings {
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };

    int baudRate = 19200;
    int dataBits = 8; // 5 to 8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// "19200,n,8,1" (baud, parity letter, data bits, stop bits), for the log.
QString LineSettingsText(const LineSettings& settings);

} // namespace halvex
