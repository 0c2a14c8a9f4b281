// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/LineSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace halvex {

// What a channel asks of its generator.
enum class GeneratorSetting {
    Frequency, // hertz, times the channel's multiplier
    Waveform,  // the channel's waveform number: 0 sine, 1 triangle, 2 square
    DutyCycle, // percent, 1 to 99
};

// One kind of generator: how its adapter is recognised, the serial line it needs, how it spells its
// commands, the highest frequency it is driven to and the driver installer start-up offers for its
// adapter. Every model is one file with one entry in the table of GeneratorModels() and its line in
// CMakeLists.txt; nothing else in the program knows a command word, an adapter's name or a model's limits.
class GeneratorModel {
public:
    virtual ~GeneratorModel() = default;

    // A short name for the log.
    virtual QString name() const = 0;
    // Whether the name of the serial device at a port (SerialPort::description()) is this model's adapter.
    virtual bool isAdapter(QStringView deviceName) const = 0;
    // The name this model's adapter goes by, for a USB vendor id the serial layer reports; nothing for a
    // vendor that is not this model's.
    virtual std::optional<QString> adapterName(quint16 usbVendorId) const = 0;
    virtual LineSettings lineSettings() const = 0;
    // The command that sets `setting` to `value` (a frequency times `multiplier`; the other settings are
    // never multiplied), without its line end. Nothing when the value cannot be written as this model's
    // command: the caller then sends a frequency of 0 Hz instead.
    virtual std::optional<QByteArray> command(GeneratorSetting setting, double value,
                                              double multiplier) const = 0;
    // Whether command() would give a command for these values; asked by the tick for every running
    // channel, so a model answers it without building the text.
    virtual bool canWrite(GeneratorSetting setting, double value, double multiplier) const {
        return command(setting, value, multiplier).has_value();
    }
    // What ends every command on the line.
    virtual QByteArray lineEnd() const = 0;
    // command() followed by lineEnd(), written over `line`; returns the length of the command without
    // its line end, or -1 (and `line` unchanged) when command() gives nothing. The tick's commands come
    // this way: a model that writes into `line` in place sends them without touching the heap, as long
    // as no one else holds a copy of `line`.
    virtual qsizetype WriteLine(GeneratorSetting setting, double value, double multiplier,
                                QByteArray& line) const {
        const std::optional<QByteArray> command = this->command(setting, value, multiplier);
        if (!command)
            return -1;
        line = *command + lineEnd();
        return command->size();
    }
    // The highest frequency, in Hz, that an Apply pattern may lift a step to on this model's channels.
    virtual double frequencyCeiling() const = 0;
    // The installer of the adapter's driver that start-up offers when it finds no generator, relative to
    // the working directory.
    virtual QString driverInstallerPath() const = 0;
    // The language files' key of the caption the Advanced menu gives this model's generators, beside
    // their count; the key is one of the control keys (i18n/ControlKeys.cpp) with its built-in English
    // text, shown when this model is the program's own.
    virtual QString captionKey() const = 0;
};

// The table of generator models, in the order a port's device is tried against them. The first is the
// program's own: a channel without a generator counts as one of its kind, and start-up offers its driver.
const std::vector<const GeneratorModel*>& GeneratorModels();
// The model whose adapter a device name is; nullptr when none.
const GeneratorModel* FindGeneratorModel(QStringView deviceName);
// The adapter name of any model for a USB vendor id; nothing when no model knows the vendor.
std::optional<QString> AdapterNameForVendor(quint16 usbVendorId);

// Today's generator: a DDS generator behind a Prolific USB-to-serial adapter, taking "bf", "bw" and "bd".
const GeneratorModel& DdsGeneratorModel();

} // namespace halvex
