// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelEngine.h"
#include "support/Waveform.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace halvex {

// The operator's channel operations, on the engine's side: status transitions, the commands they send
// and the position fields they reset. The window runs the rest of each operation around them (channel
// data file, e-mail report, run log) in the order the operation needs.

// Start, after the channel data was saved and the report handed over: a Stopped channel is first sent
// its waveform and duty cycle (unless a write is in progress); then the channel runs and keeps the
// repeat text. Returns false, doing nothing, when the channel is already running.
bool StartChannel(ChannelEngine& engine, int channel, const QString& repeatProgramText);

// Pause: a paused channel resumes, any other pauses. Paints the status. Returns true when it resumed.
bool PauseChannel(ChannelEngine& engine, int channel);

// Hold: a held channel is released, any other is held; then `report` runs (the run log and the e-mail,
// told whether the channel was released) and the status is painted after it. Returns true when it was
// released.
bool HoldChannel(ChannelEngine& engine, int channel, const std::function<void(bool released)>& report = {});

// Stop: caption back to 0 %, Stopped and painted, 0 Hz sent at once (outside the write flag and without
// touching the last sent frequency, so the next tick confirms it), and the position back to step 1.
// Returns whether the channel was running before.
bool StopChannel(ChannelEngine& engine, int channel);

// A double-click on row `row` of the step list: the next running tick starts step row + 1 afresh.
void JumpToStep(ChannelEngine& engine, int channel, int row);

// The operator edited the elapsed seconds of the open channel. Negative values and values of
// 999,999,999,999,999 or more change nothing.
void SetElapsedSeconds(ChannelEngine& engine, const QString& text);

// Builds a channel's step table from the program list; an empty list changes nothing.
void LoadStepTable(ChannelEngine& engine, int channel, const QStringList& programLines);

// The lines of the step list (List7) for a channel: each step's start, and " - " and its end for a
// sweep, up to the end marker.
QStringList StepListLines(const ChannelState& channel);

// What loading copies from the option controls into the channel.
struct LoadedOptions {
    Waveform waveform = Waveform::Square; // None leaves the channel's waveform as it is
    bool gate = false;
    bool skipDuplicates = false;
    QString dutyText;       // Text11
    QString multiplierText; // Text14
};

// Copies the options into the channel and returns the rewritten duty and multiplier texts:
// the duty is the whole part of Text11, 50 when that is not between 1 and 99; the multiplier is the
// number in Text14, 1 when it is negative.
struct RewrittenOptions {
    QString dutyText;
    QString multiplierText;
};
RewrittenOptions CopyOptionsToChannel(ChannelState& channel, const LoadedOptions& options);

} // namespace halvex
