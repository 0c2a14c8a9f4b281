// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelDisplay.h"
#include "engine/ChannelState.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace halvex {

class ChannelEngine;
class LanguageTable;

// One line of the bank overview: what a channel with a generator is doing now.
struct OverviewRow {
    int channel = 0; // index; its number is channel + 1
    QString clients; // the channel's client names
    std::int32_t status = Stopped;
    int step = 0;  // the current step, 1-based; 0 before the first (and for an erased channel)
    int steps = 0; // the program's step count; 0 for an erased channel
    // What the generator is sending now, in Hz: the last frequency sent to it, times the multiplier. A
    // running gated channel sends its step's frequency every other tick and 0 Hz between: this is the
    // step's frequency (times the multiplier), and `gated` says so.
    double hertz = 0.0;
    bool gated = false;
    // False while the channel's generator is pulled out: then nothing reaches it, whatever `hertz` says.
    bool connected = true;
    // Seconds until the program ends: the rest of the current step and every step after it. Nothing for
    // a stopped channel, whose program is not under way.
    std::optional<double> secondsLeft;
    bool repeats = false; // the program starts again at its end ("0" program repeats)
    int applyPattern = 0;
    Rgb colour; // the status colour of its channel button
};

// The rows of the bank overview, read from the engine's channels without changing them. The seconds a
// program's steps take from each step on are counted once per loaded program and kept, so a refresh of
// the whole bank costs a few microseconds per channel however long the programs are.
class BankOverview {
public:
    explicit BankOverview(const ChannelEngine& engine) : engine_(engine) {}

    // One row per channel with a generator, in channel order.
    std::vector<OverviewRow> Rows();

private:
    double SecondsFrom(int channel, int step);

    struct Totals {
        unsigned long long load = 0;
        std::vector<double> secondsFrom; // per step: its whole seconds and those of every later step
    };
    const ChannelEngine& engine_;
    std::array<Totals, ChannelCount> totals_;
};

// A channel status in words (Stopped, Running, Paused, Held), in the language of `texts`: the channel
// buttons' descriptions and the overview say it the same way.
QString ChannelStateText(const LanguageTable& texts, std::int32_t status);
// "1:02:03" or "2:03" for a number of seconds (whole seconds, rounded down).
QString OverviewDurationText(double seconds);
// The clock time at which a program ends, `now` plus the seconds left, as "HH:mm:ss", with the date in
// front when it is not today's; "repeats" in the language for a program that starts again, empty for a
// stopped channel.
QString OverviewEndText(const LanguageTable& texts, const OverviewRow& row, const QDateTime& now);

} // namespace halvex
