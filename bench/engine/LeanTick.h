// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lean reference of the tick: the same work as ChannelEngine::Tick over 127 channels (time, the
// duplicate scan, the step change, the row, the sweep, the Apply factor, the gate, the "bf" command)
// written plainly on arrays, with client names already numbers, no display and no heap. The benchmark
// runs it beside the engine to say what the tick's work costs on this machine at this moment.

#include "database/ApplyTable.h"
#include "engine/StepTable.h"
#include "support/Channels.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace halvex::bench {

class LeanTick {
public:
    struct Step {
        double start, end, dwell;
    };

    void Load(int ch, const StepTable& table, int stepCount, int applyPattern) {
        Channel& c = channels_[ch];
        c.steps.clear();
        c.steps.push_back({0, 0, 0});
        for (int r = 1; r <= table.loadedRows(); ++r) {
            const ProgramStep s = *table.row(r);
            c.steps.push_back({s.startFrequency, s.endFrequency, s.dwell});
        }
        c.steps.push_back({-1, -1, -1});
        c.stepCount = stepCount;
        c.applyPattern = applyPattern;
        c.client = 1;
        c.running = true;
    }

    void LoadApplyTable(const ApplyTable& t) {
        for (int s = 0; s < ApplyTable::PatternCount; ++s)
            for (int e = 0; e < ApplyTable::Entries; ++e)
                factors_[s][e] = t.at(s, e);
    }

    void Tick() {
        for (Channel& c : channels_)
            if (c.running)
                c.elapsed += tickSeconds;
        for (int h = 0; h < ChannelCount; ++h)
            Note(h);
        for (int h = 0; h < ChannelCount; ++h) {
            Run(h);
            Note(h);
        }
    }

    long long bytesWritten = 0;

private:
    struct Channel {
        std::vector<Step> steps;
        int stepIndex = 0;
        int stepCount = 0;
        float elapsed = 0;
        int heldDwell = 0;
        double out = 0, lastSent = 0;
        int client = 0;
        int applyPattern = 0, applyPosition = 0;
        int percent = 0;
        bool running = false, gateOn = false;
    };

    // The scan's view of a channel, side by side with the others'.
    void Note(int h) {
        const Channel& c = channels_[h];
        start_[h] = c.steps[std::size_t(c.stepIndex)].start;
        client_[h] = c.running ? c.client : 0;
    }

    void Run(int h) {
        Channel& c = channels_[h];
        const double a = start_[h];
        for (int o = 0; o < ChannelCount; ++o) {
            if (o == h || client_[o] != c.client)
                continue;
            const double b = start_[o];
            if (a * b == 0)
                continue;
            if (a == b) {
                c.elapsed = float(c.heldDwell);
                break;
            }
        }
        if (double(c.elapsed) >= double(c.heldDwell)) {
            c.elapsed = 0;
            if (++c.stepIndex >= int(c.steps.size()) || c.steps[std::size_t(c.stepIndex)].start == -1)
                c.stepIndex = 1; // the benchmark's programs loop
            c.percent = int(std::floor(float(double(c.stepIndex) / c.stepCount * 100.0)));
        }
        const Step& s = c.steps[std::size_t(c.stepIndex)];
        c.out = s.start;
        c.heldDwell = int(std::nearbyint(s.dwell));
        if (s.end > 0 && c.heldDwell != 0)
            c.out = s.start + (double(c.elapsed) / c.heldDwell) * (s.end - s.start);
        if (++c.applyPosition > factors_[c.applyPattern][0] || c.applyPosition > 500)
            c.applyPosition = 1;
        const double modulated = c.out * factors_[c.applyPattern][c.applyPosition];
        if (!(modulated > 8000000.0))
            c.out = modulated;
        c.gateOn = !c.gateOn;
        if (!c.gateOn)
            c.out = 0;
        if (c.out != c.lastSent) {
            Send(c.out);
            c.lastSent = c.out;
        }
    }

    void Send(double hz) {
        const double v = std::floor((hz + 0.005) * 100.0);
        char digits[320];
        const auto end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 0).ptr;
        const auto n = end - digits;
        char line[340] = {'b', 'f'};
        char* at = line + 2;
        for (auto pad = n; pad < 9; ++pad)
            *at++ = '0';
        std::memcpy(at, digits, std::size_t(n));
        at += n;
        *at++ = '\n';
        bytesWritten += at - line;
    }

    static constexpr float tickSeconds = 0.125f;
    Channel channels_[ChannelCount];
    double start_[ChannelCount] = {};
    int client_[ChannelCount] = {};
    double factors_[ApplyTable::PatternCount][ApplyTable::Entries] = {};
};

} // namespace halvex::bench
