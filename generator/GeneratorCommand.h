#pragma once

#include "generator/SerialPort.h"
#include "support/Channels.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace halvex {

// The generator command line, one per instruction, plain ASCII ended by one line feed (no CR):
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
// x 100, or below 0) is never put on the line: it goes out as bf000000000, and the tick names the step.

// The argument of a "bf" command: the frequency times the multiplier in whole hundredths of a hertz,
// halves of a hundredth going up (value x multiplier, + 0.005, x 100, rounded down, each step kept as a
// double). Nothing when the result cannot be written as decimal digits. A huge but finite result is
// written whole, however many digits it takes.
std::optional<double> FrequencyHundredths(double value, double multiplier);

// The command text without its line feed.
QByteArray FormatGeneratorCommand(QStringView word, double value, double multiplier, QStringView suffix);

enum class SendResult { Sent, NoPort, WriteFailed };

// Shows the last command sent (the Advanced menu's two echo labels) while the menu is visible.
class CommandEcho {
public:
    virtual ~CommandEcho() = default;
    virtual bool echoVisible() const = 0;
    virtual void showEcho(int channelNumber, const QString& commandText) = 0;
};

// The port objects of the 127 channels; channel index i uses port number i + 1.
class GeneratorBank {
public:
    static constexpr int Channels = ChannelCount;

    SerialPort* port(int channel) const;
    void setPort(int channel, std::unique_ptr<SerialPort> port);
    void setEcho(CommandEcho* echo) { echo_ = echo; }

    // Told once when a channel's writes start failing (an adapter pulled out, a device that stopped
    // taking data), with the port's reason; told again only after a write to it has worked since.
    using FailureObserver = std::function<void(int channel, const QString& why)>;
    void setFailureObserver(FailureObserver observer) { onFailure_ = std::move(observer); }

    // Builds the command, resets the port, writes the line and echoes it. Stops at the first failure
    // (no port, failed write) and reports it; the echo then does not happen.
    SendResult SendGeneratorCommand(int channel, QStringView word, double value, double multiplier,
                                    QStringView suffix);

private:
    std::array<std::unique_ptr<SerialPort>, Channels> ports_;
    std::array<bool, Channels> failing_{};
    CommandEcho* echo_ = nullptr;
    FailureObserver onFailure_;
};

} // namespace halvex
