// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/GeneratorModel.h"
#include "generator/SerialPort.h"
#include "support/Channels.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace halvex {

// Whether a command reached the channel's port. Every caller looks at it: the bank itself only names a
// failing port to its failure observer, and each caller knows what else a command that did not arrive
// costs the operator.
enum class SendResult { Sent, NoPort, WriteFailed };

// Shows the last command sent (the Advanced menu's two echo labels) while the menu is visible.
class CommandEcho {
public:
    virtual ~CommandEcho() = default;
    virtual bool echoVisible() const = 0;
    virtual void showEcho(int channelNumber, const QString& commandText) = 0;
};

// The port objects of the 127 channels, each with the model of the generator behind it; channel index i
// uses port number i + 1. The bank turns what a channel asks for into its model's command.
class GeneratorBank {
public:
    static constexpr int Channels = ChannelCount;

    SerialPort* port(int channel) const;
    // The model of the channel's generator; the first model of the table while the channel has no port.
    const GeneratorModel& model(int channel) const;
    void setPort(int channel, std::unique_ptr<SerialPort> port, const GeneratorModel& model);
    void setEcho(CommandEcho* echo) { echo_ = echo; }

    // Told once when a channel's writes start failing (an adapter pulled out, a device that stopped
    // taking data), with the port's reason; told again only after a write to it has worked since.
    using FailureObserver = std::function<void(int channel, const QString& why)>;
    void setFailureObserver(FailureObserver observer) { onFailure_ = std::move(observer); }

    // A channel whose generator has gone (its adapter pulled out) is marked until it is back; writes to it
    // fail without telling the failure observer, since the mark has already told.
    bool generatorGone(int channel) const;
    void setGeneratorGone(int channel, bool gone);
    // The model of a channel's generator that came back, perhaps on another adapter.
    void setModel(int channel, const GeneratorModel& model);

    // Whether the channel's model can write this frequency (times the multiplier) as a command.
    bool CanSendFrequency(int channel, double hertz, double multiplier) const;

    // Builds the model's command for the setting, resets the port, writes the line and echoes it. A
    // frequency the model cannot write goes out as 0 Hz. Stops at the first failure (no port, failed
    // write) and reports it; the echo then does not happen.
    [[nodiscard]] SendResult SendGeneratorCommand(int channel, GeneratorSetting setting, double value,
                                                  double multiplier = 1.0);

private:
    std::array<std::unique_ptr<SerialPort>, Channels> ports_;
    std::array<const GeneratorModel*, Channels> models_{};
    std::array<bool, Channels> failing_{};
    std::array<bool, Channels> gone_{};
    CommandEcho* echo_ = nullptr;
    FailureObserver onFailure_;
    // Every command line is built here; made once as long as the longest line, so that writing over it
    // never has to grow it.
    QByteArray line_{512, '\0'};
    bool lineInUse_ = false;
};

} // namespace halvex
