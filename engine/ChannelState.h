// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Channels.h"

#include "engine/StepTable.h"

#include <QString>

#include <array>
#include <cstdint>

namespace halvex {

// The highest frequency an Apply pattern may lift a step to, in Hz, on a channel whose generator is of
// the program's own model (the first of GeneratorModels()); start-up gives each channel its generator's.
double DefaultFrequencyCeiling();

// Channel status codes. No other value is ever stored in ChannelState::status.
enum ChannelStatus : std::int32_t {
    Stopped = 0, // not running, output 0 Hz; every channel starts here
    Paused = 1,  // time stands still, output 0 Hz
    Running = 2, // the tick advances time and outputs the program
    Held = 3,    // time stands still, the generator keeps the frequency it was last sent
};

// Everything the engine knows about one channel. Plain data: the tick, the channel operations and
// channel loading read and write the fields directly.
struct ChannelState {
    std::int32_t status = Stopped;
    bool GeneratorPresent = false;
    std::int32_t stepIndex = 0; // 1-based current step; 0 is before the first step
    std::int32_t stepCount = 0; // step lines of the loaded program, not capped at the table capacity
    float elapsed = 0.0f;       // seconds spent in the current step
    std::int32_t heldDwell = 0; // current step's dwell in whole seconds
    double outputFrequency = 0.0;
    double lastSentFrequency = 0.0;
    double waveform = 0.0;  // 0 sine, 1 triangle, 2 square
    double dutyCycle = 0.0; // percent, 1..99
    double multiplier = 1.0;
    double maxFrequency = DefaultFrequencyCeiling();
    bool gate4Hz = false;
    bool gatePhaseOn = false;
    bool skipDuplicates = false;
    std::int16_t applyPattern = 0;
    std::int16_t applyPosition = 0; // runs freely, never reset
    QString repeatProgram;          // "0" loops forever
    QString clientNames;
    QString clientEmails;
    StepTable steps;
    // Erase Channel forgot the channel's client and program. Its rows and position stay as they were
    // (the next load overwrites them), but nothing shows them as the channel's program; the next load
    // of a program clears it.
    bool programErased = false;
};

// Values shared by the tick, the channel operations and channel loading.
struct EngineValues {
    std::int16_t openChannel = -1; // channel whose control box is open, -1 when none
    float tickSeconds = 0.125f;
    bool TickInProgress = false;
    bool WriteInProgress = false;
    std::int32_t TimerConflicts = 0;
    std::int32_t WriteConflicts = 0;
};

using ChannelArray = std::array<ChannelState, ChannelCount>;

// The caption of a channel button: the channel number, a line feed and the whole percent.
QString ChannelCaption(int channelIndex, int percent);

} // namespace halvex
