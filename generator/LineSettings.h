#pragma once

#include <QString>
#include <QStringView>

namespace halvex {

// A serial line's settings as the port objects take them: "baud,parity,data bits,stop bits", e.g.
// "19200,n,8,1". Parity is one letter: n none, e even, o odd, m mark, s space; data bits 5 to 8; stop
// bits 1, 1.5 or 2. Blanks around each field are allowed.
struct LineSettings {
    enum class StopBits { One, OneAndHalf, Two };

    int baudRate = 57600;
    char parity = 'n';
    int dataBits = 8;
    StopBits stopBits = StopBits::One;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// Reads a settings text into `settings`. A text that does not fit leaves `settings` as it was and
// returns false.
bool ParseLineSettings(QStringView text, LineSettings& settings);

QString LineSettingsText(const LineSettings& settings);

} // namespace halvex
