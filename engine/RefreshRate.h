// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace halvex {

// The scheduler's rate, as the Advanced menu's refresh rate field sets it.
struct RefreshRate {
    double ticksPerSecond = 8;
    QString fieldText;    // what the refresh rate field (Text8) shows afterwards
    int intervalMs = 125; // the timer interval, whole milliseconds
    QString gateHertz;    // half the rate, the gate's frequency, as Label47 shows it ("4", ".5")
};

// The operator left the refresh rate field: the rate is kept between 1 and 66 ticks a second.
RefreshRate SetRefreshRate(QStringView fieldText);

// The same at start-up, with the start-up guard: a rate not above 0 becomes 0.125, one above 100
// becomes 100.
RefreshRate StartupRefreshRate(QStringView fieldText);

// The tick length that matches a timer interval: the interval the timer actually holds, in seconds.
inline float TickSecondsOf(int intervalMs) {
    return float(intervalMs) / 1000.0f;
}

} // namespace halvex
