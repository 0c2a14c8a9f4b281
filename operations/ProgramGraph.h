// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelState.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace halvex {

// One step of a program on the graph's time line.
struct GraphStep {
    int step = 0;         // 1-based
    double start = 0.0;   // seconds from the program's beginning
    double seconds = 0.0; // its dwell as the tick counts it (whole seconds, a negative one as none)
    double from = 0.0;    // Hz at its start; 0 for a rest
    double to = 0.0;      // Hz at its end: `from` unless it sweeps
    bool rest() const { return from <= 0.0 && to <= 0.0; }
};

// A channel's program as frequency over time, laid out once per loaded program. Frequencies are drawn on
// a logarithmic axis from the lowest to the highest frequency the program sends; rests are gaps. An
// erased channel has no program to draw.
class ProgramGraph {
public:
    ProgramGraph() = default;
    explicit ProgramGraph(const ChannelState& channel);

    const std::vector<GraphStep>& steps() const { return steps_; }
    double totalSeconds() const { return total_; }
    // The lowest and highest frequency of any step that is no rest; both 0 when every step rests.
    double lowestHertz() const { return low_; }
    double highestHertz() const { return high_; }

    // Where a moment and a frequency stand in `area`: time to the right, frequency upwards on the
    // logarithmic axis (a program of one frequency draws it across the middle).
    double X(const QRectF& area, double seconds) const;
    double Y(const QRectF& area, double hertz) const;
    // The frequencies the value axis names, from the bottom up: the program's lowest and highest
    // frequency, and between them every decade that stands at least `spacing` (a label's height) from
    // the names below and above it.
    std::vector<double> ValueMarks(const QRectF& area, double spacing) const;
    // The step under the horizontal position `x` of `area`; nothing outside the program.
    std::optional<GraphStep> StepAt(const QRectF& area, double x) const;
    // The moment of the channel now: the steps before its current one and the seconds it has spent in it.
    static double PresentSeconds(const ChannelState& channel, const ProgramGraph& graph);

    // The lines that draw the program in `area`, at most about two per pixel column however many steps
    // it has: each column of steps narrower than a pixel is drawn as one vertical line from its lowest
    // to its highest frequency.
    std::vector<std::pair<QPointF, QPointF>> Lines(const QRectF& area) const;

private:
    std::vector<GraphStep> steps_;
    double total_ = 0.0;
    double low_ = 0.0;
    double high_ = 0.0;
};

} // namespace halvex
