// SPDX-License-Identifier: GPL-3.0-or-later
// The DDS generator the program was built for, behind a Prolific PL2303 USB-to-serial adapter.
//
// One command a line, plain ASCII ended by one line feed (no CR), at 19200 baud, 8 data bits, no parity,
// 1 stop bit:
//
//   bf000000000     0 Hz              (frequency in hundredths of a hertz, zero-padded to 9 digits)
//   bf000100000     1000 Hz
//   bf000000783     7.83 Hz
//   bf000012346     123.456 Hz        (+0.005 then floor: halves of a hundredth go up)
//   bf1000000000    10 MHz            (10 or more digits are sent whole)
//   bw2             square wave       (bw: 0 sine, 1 triangle, 2 square)
//   bd50            50 % duty cycle
//
// "bf" is multiplied by the channel's frequency multiplier; "bw" and "bd" are not. A frequency whose
// hundredths cannot be written as decimal digits (infinite or undefined after the multiplier and the
// x 100, or below 0) is never put on the line.
#include "generator/GeneratorModel.h"

#include "support/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace halvex {

namespace {

constexpr quint16 ProlificVendor = 0x067B;

// The frequency times the multiplier in whole hundredths of a hertz, halves of a hundredth going up
// (value x multiplier, + 0.005, x 100, rounded down, each step kept as a double, as the generators'
// firmware expects). Nothing when the result cannot be written as decimal digits.
std::optional<double> FrequencyHundredths(double value, double multiplier) {
    double v = value * multiplier;
    v = v + 0.005;
    v = v * 100.0;
    v = std::floor(v);
    if (!std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

// The longest "bf" command: the largest double has 309 digits before the point.
constexpr qsizetype LongestFrequencyCommand = 2 + 320;

// Writes the "bf" command for the value into `out` (LongestFrequencyCommand bytes at least); returns its
// length, or -1 when the value cannot be written as decimal digits.
qsizetype WriteFrequencyCommand(double value, double multiplier, char* out) {
    const std::optional<double> hundredths = FrequencyHundredths(value, multiplier);
    if (!hundredths)
        return -1;
    char digits[320];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, *hundredths, std::chars_format::fixed, 0);
    if (written.ec != std::errc())
        return -1;
    const auto length = written.ptr - digits;
    char* at = out;
    *at++ = 'b';
    *at++ = 'f';
    for (auto pad = length; pad < 9; ++pad)
        *at++ = '0';
    std::memcpy(at, digits, std::size_t(length));
    return qsizetype(at - out) + length;
}

std::optional<QByteArray> FrequencyCommand(double value, double multiplier) {
    char text[LongestFrequencyCommand];
    const qsizetype length = WriteFrequencyCommand(value, multiplier, text);
    if (length < 0)
        return std::nullopt;
    return QByteArray(text, length);
}

class DdsGenerator : public GeneratorModel {
public:
    QString name() const override { return QStringLiteral("DDS generator"); }

    bool isAdapter(QStringView deviceName) const override {
        return deviceName.contains(u"Prolific USB-to-Serial");
    }

    std::optional<QString> adapterName(quint16 usbVendorId) const override {
        // The name the adapter's driver gives it on Windows, which the recognition above looks for.
        if (usbVendorId == ProlificVendor)
            return QStringLiteral("Prolific USB-to-Serial Comm Port");
        return std::nullopt;
    }

    LineSettings lineSettings() const override {
        return {19200, 8, LineSettings::Parity::None, LineSettings::StopBits::One};
    }

    std::optional<QByteArray> command(GeneratorSetting setting, double value,
                                      double multiplier) const override {
        switch (setting) {
        case GeneratorSetting::Frequency:
            return FrequencyCommand(value, multiplier);
        case GeneratorSetting::Waveform:
            return "bw" + NumberText(value).trimmed().toLatin1();
        case GeneratorSetting::DutyCycle:
            return "bd" + NumberText(value).trimmed().toLatin1();
        }
        return std::nullopt;
    }

    bool canWrite(GeneratorSetting setting, double value, double multiplier) const override {
        return setting != GeneratorSetting::Frequency || FrequencyHundredths(value, multiplier).has_value();
    }

    QByteArray lineEnd() const override { return "\n"; }

    qsizetype WriteLine(GeneratorSetting setting, double value, double multiplier,
                        QByteArray& line) const override {
        if (setting != GeneratorSetting::Frequency)
            return GeneratorModel::WriteLine(setting, value, multiplier, line);
        // Built on the stack and copied over the line's own bytes: a line no one else holds keeps its
        // capacity, so the tick's commands allocate nothing.
        char text[LongestFrequencyCommand + 1];
        const qsizetype length = WriteFrequencyCommand(value, multiplier, text);
        if (length < 0)
            return -1;
        text[length] = '\n';
        line.resize(length + 1);
        std::memcpy(line.data(), text, std::size_t(length + 1));
        return length;
    }

    double frequencyCeiling() const override { return 8000000.0; }
    QString captionKey() const override { return QStringLiteral("Label30.Caption"); }

    QString driverInstallerPath() const override {
        return QStringLiteral(
            "PL2303_Prolific_DriverInstaller_v1_8_0/PL2303_Prolific_DriverInstaller_v1.8.0.exe");
    }
};

} // namespace

const GeneratorModel& DdsGeneratorModel() {
    // Never destroyed, as the list of models (GeneratorModels.cpp).
    static const auto* const model = new DdsGenerator;
    return *model;
}

} // namespace halvex
