// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/LineSettings.h"

namespace halvex {

// Writes a line's settings as one short text, turning the parity and stop-bit enums into their
// short forms first; 9600 baud, Even, 7 data bits and Two give "9600,e,7,2".
QString LineSettingsText(const LineSettings& s) {
    const char* stop = s.stopBits == LineSettings::StopBits::One          ? "1"
                       : s.stopBits == LineSettings::StopBits::OneAndHalf ? "1.5"
                                                                          : "2";
    // None keeps this letter, so its case below has nothing to set.
    char parity = 'n';
    switch (s.parity) {
    case LineSettings::Parity::Even:
        parity = 'e';
        break;
    case LineSettings::Parity::Odd:
        parity = 'o';
        break;
    case LineSettings::Parity::Mark:
        parity = 'm';
        break;
    case LineSettings::Parity::Space:
        parity = 's';
        break;
    case LineSettings::Parity::None:
        break;
    }
    return QStringLiteral("%1,%2,%3,%4")
        .arg(s.baudRate)
        .arg(QLatin1Char(parity))
        .arg(s.dataBits)
        .arg(QLatin1String(stop));
}

} // namespace halvex
