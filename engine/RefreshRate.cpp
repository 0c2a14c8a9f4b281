// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RefreshRate.h"

#include "database/ProgramOptions.h"
#include "support/Numbers.h"

namespace halvex {

namespace {

// Turns the refresh rate field's text into a tick rate, timer interval and gate label; both
// callers limit the value first because it is a divisor here, and 8 ticks a second give 125 ms and
// "4".
RefreshRate RateFor(double value, QString fieldText) {
    RefreshRate rate;
    rate.ticksPerSecond = value;
    rate.fieldText = std::move(fieldText);
    rate.intervalMs = RoundToInt32(1000.0 / value);
    rate.gateHertz = NumberText(value / 2);
    return rate;
}

} // namespace

RefreshRate SetRefreshRate(QStringView fieldText) {
    const QString clamped = ClampField(fieldText, 1, 66);
    return RateFor(LeadingNumber(clamped), clamped);
}

RefreshRate StartupRefreshRate(QStringView fieldText) {
    double value = LeadingNumber(fieldText);
    QString text = fieldText.toString();
    // Negated so that a NaN would also take the lower limit, whose interval is 8000 ms.
    if (!(value > 0)) {
        value = 0.125;
        text = QStringLiteral("0.125");
    } else if (value > 100) {
        value = 100;
        text = QStringLiteral("100");
    }
    return RateFor(value, text);
}

} // namespace halvex
