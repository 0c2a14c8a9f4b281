// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ChannelControl.h"

#include "generator/GeneratorBank.h"
#include "support/Numbers.h"

#include <cmath>
#include <tuple>

namespace halvex {

namespace {

// Carries out the operator's actions on a channel: status changes, generator commands, position
// resets, and the copying of steps and options into the channel's state. Functions that take a
// channel number check it here before indexing engine.channels, and an invalid one changes
// nothing. The status decides what an action does, so starting from Stopped sends settings first,
// while starting from Paused or Held only sets Running.
bool Valid(int channel) {
    return channel >= 0 && channel < ChannelCount;
}

} // namespace

bool StartChannel(ChannelEngine& engine, int channel, const QString& repeatProgramText) {
    if (!Valid(channel))
        return false;
    ChannelState& c = engine.channels[std::size_t(channel)];
    if (c.status == Running)
        return false;
    if (c.status == Stopped && !engine.values.WriteInProgress) {
        engine.values.WriteInProgress = true;
        // Start goes on whatever reached the generator: the bank names a failing port, and a generator
        // whose adapter was pulled is given its waveform and duty cycle again when it is back.
        std::ignore = engine.SendGeneratorCommand(channel, GeneratorSetting::Waveform, c.waveform);
        std::ignore = engine.SendGeneratorCommand(channel, GeneratorSetting::DutyCycle, c.dutyCycle);
        engine.values.WriteInProgress = false;
    }
    c.status = Running;
    engine.ShowChannelStatus(channel);
    c.repeatProgram = repeatProgramText;
    return true;
}

bool PauseChannel(ChannelEngine& engine, int channel) {
    if (!Valid(channel))
        return false;
    ChannelState& c = engine.channels[std::size_t(channel)];
    const bool resumed = c.status == Paused;
    c.status = resumed ? Running : Paused;
    engine.ShowChannelStatus(channel);
    return resumed;
}

bool HoldChannel(ChannelEngine& engine, int channel, const std::function<void(bool released)>& report) {
    if (!Valid(channel))
        return false;
    ChannelState& c = engine.channels[std::size_t(channel)];
    const bool released = c.status == Held;
    c.status = released ? Running : Held;
    // Unlike Pause, Hold shows its new status only once the report is written and handed over.
    if (report)
        report(released);
    engine.ShowChannelStatus(channel);
    return released;
}

bool StopChannel(ChannelEngine& engine, int channel) {
    if (!Valid(channel))
        return false;
    ChannelState& c = engine.channels[std::size_t(channel)];
    const bool wasRunning = c.status == Running;
    engine.display().setChannelCaption(channel, ChannelCaption(channel, 0));
    c.status = Stopped;
    engine.ShowChannelStatus(channel);
    // Stop goes on as well: the bank names a failing port, and the next tick sends 0 Hz again unless
    // 0 Hz was the last frequency it sent.
    std::ignore = engine.SendGeneratorCommand(channel, GeneratorSetting::Frequency, 0.0);
    c.stepIndex = 1;
    c.elapsed = 0.0f;
    if (const auto first = c.steps.row(1))
        c.heldDwell = RoundToInt32(first->dwell);
    if (channel == engine.values.openChannel)
        engine.display().setElapsedText(QStringLiteral("0"));
    return wasRunning;
}

void JumpToStep(ChannelEngine& engine, int channel, int row) {
    if (!Valid(channel))
        return;
    ChannelState& c = engine.channels[std::size_t(channel)];
    c.stepIndex = row;
    c.heldDwell = 0;
    c.elapsed = 0.0f;
}

void SetElapsedSeconds(ChannelEngine& engine, const QString& text) {
    const double v = LeadingNumber(text);
    // A negative openChannel means no channel is open, and it must be ruled out before it is used
    // as an index.
    if (v < 0 || v >= 999999999999999.0 || engine.values.openChannel < 0)
        return;
    engine.channels[std::size_t(engine.values.openChannel)].elapsed = float(v);
}

void LoadStepTable(ChannelEngine& engine, int channel, const QStringList& programLines) {
    if (!Valid(channel) || programLines.isEmpty())
        return;
    ChannelState& c = engine.channels[std::size_t(channel)];
    c.stepCount = int(std::min<qsizetype>(programLines.size(), std::numeric_limits<int>::max()));
    c.steps.load(programLines);
    c.programErased = false;
}

QStringList StepListLines(const ChannelState& channel) {
    QStringList lines;
    // A table that was never loaded reads 0 on every row; it has no steps to show.
    if (!channel.steps.everLoaded())
        return lines;
    for (int s = 1; s <= StepCapacity; ++s) {
        const auto row = channel.steps.row(s);
        // A missing row or a negative start frequency ends the list.
        if (!row || row->startFrequency < 0)
            break;
        QString line = NumberText(row->startFrequency);
        // An end of -1 marks a fixed frequency: 727 with -1 gives "727", while 100 with 200 gives
        // "100 - 200".
        if (row->endFrequency != -1.0)
            line += QStringLiteral(" - ") + NumberText(row->endFrequency);
        lines.append(line);
    }
    return lines;
}

RewrittenOptions CopyOptionsToChannel(ChannelState& c, const LoadedOptions& o) {
    if (const std::optional<int> number = ChannelWaveformNumber(o.waveform))
        c.waveform = *number;
    c.gate4Hz = o.gate;
    c.skipDuplicates = o.skipDuplicates;

    double duty = std::floor(LeadingNumber(o.dutyText));
    // The fraction is dropped before the test, so "99.9" becomes 99 and is kept, while "0.5"
    // becomes 0 and falls back to 50.
    if (!(duty > 0) || duty >= 100)
        duty = 50;
    c.dutyCycle = duty;

    const double multiplier = LeadingNumber(o.multiplierText);
    c.multiplier = multiplier < 0 ? 1.0 : multiplier;
    return {NumberText(duty), NumberText(multiplier)};
}

} // namespace halvex
