// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/ProgramGraph.h"

#include "support/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvex {

// Lays a channel's program out as steps with running start times, their total and the range of
// their frequencies, and maps that to positions, axis marks and lines. The constructor alone fills
// this state; the other methods read it and take the target area with each call, so a resized area
// needs no new layout. An erased channel leaves everything empty or zero, which the methods answer
// without dividing by the total.
ProgramGraph::ProgramGraph(const ChannelState& channel) {
    if (channel.programErased)
        return;
    const int rows = channel.steps.loadedRows();
    steps_.reserve(std::size_t(rows));
    low_ = std::numeric_limits<double>::max();
    high_ = 0.0;
    for (int r = 1; r <= rows; ++r) {
        const auto row = channel.steps.row(r);
        // Stopping at the first missing row keeps step n at index n - 1, which PresentSeconds
        // relies on to find the current step.
        if (!row)
            break;
        GraphStep g;
        g.step = r;
        g.start = total_;
        g.seconds = double(std::max(0, RoundToInt32(row->dwell)));
        g.from = std::max(0.0, row->startFrequency);
        // A sweep needs both an end frequency and time to run: from 100 to 200 Hz with a dwell of
        // 0 the step stays at 100, and 200 does not widen the range.
        g.to = row->endFrequency > 0 && g.seconds > 0 ? row->endFrequency : g.from;
        for (double f : {g.from, g.to})
            if (f > 0) {
                low_ = std::min(low_, f);
                high_ = std::max(high_, f);
            }
        total_ += g.seconds;
        steps_.push_back(g);
    }
    // With nothing but rests low_ still holds its huge starting value; both ends then read 0.
    if (high_ == 0.0)
        low_ = 0.0;
}

double ProgramGraph::X(const QRectF& area, double seconds) const {
    if (total_ <= 0)
        return area.left();
    return area.left() + std::clamp(seconds / total_, 0.0, 1.0) * area.width();
}

double ProgramGraph::Y(const QRectF& area, double hertz) const {
    if (hertz <= 0 || high_ <= 0)
        return area.bottom();
    const double low = std::log10(low_), high = std::log10(high_);
    if (high - low < 1e-12)
        return area.center().y();
    // From 10 to 1000 Hz, 100 Hz stands halfway up, as each decade takes the same height.
    return area.bottom() - (std::log10(hertz) - low) / (high - low) * area.height();
}

std::vector<double> ProgramGraph::ValueMarks(const QRectF& area, double spacing) const {
    std::vector<double> marks;
    if (high_ <= 0)
        return marks;
    marks.push_back(low_);
    if (high_ == low_)
        return marks;
    // Y grows downwards: a mark higher up has the smaller Y.
    const double top = Y(area, high_);
    // Starting at the decade above the lowest frequency keeps that one from being named twice:
    // from 10 Hz the first candidate is 100, from 7 Hz it is 10.
    for (double decade = std::pow(10.0, std::floor(std::log10(low_)) + 1); decade < high_; decade *= 10) {
        const double y = Y(area, decade);
        if (Y(area, marks.back()) - y >= spacing && y - top >= spacing)
            marks.push_back(decade);
    }
    marks.push_back(high_);
    return marks;
}

std::optional<GraphStep> ProgramGraph::StepAt(const QRectF& area, double x) const {
    if (steps_.empty() || total_ <= 0 || x < area.left() || x > area.right())
        return std::nullopt;
    const double t = (x - area.left()) / area.width() * total_;
    // The last step that starts at or before t and lasts; steps of no time are never under the mouse.
    auto it = std::upper_bound(steps_.begin(), steps_.end(), t,
                               [](double value, const GraphStep& s) { return value < s.start; });
    // Walks back over steps of no time: dwells of 5, 3 and 0 seconds start at 0, 5 and 8, and the
    // right edge, t = 8, gives the second step.
    while (it != steps_.begin()) {
        --it;
        if (it->seconds > 0)
            return *it;
    }
    return std::nullopt;
}

double ProgramGraph::PresentSeconds(const ChannelState& channel, const ProgramGraph& graph) {
    const int current = channel.stepIndex;
    if (current < 1 || current > int(graph.steps_.size()))
        return 0.0;
    const GraphStep& s = graph.steps_[std::size_t(current - 1)];
    return s.start + std::clamp(double(channel.elapsed), 0.0, s.seconds);
}

std::vector<std::pair<QPointF, QPointF>> ProgramGraph::Lines(const QRectF& area) const {
    std::vector<std::pair<QPointF, QPointF>> lines;
    int column = std::numeric_limits<int>::min();
    double top = 0, bottom = 0;
    auto flush = [&] {
        if (column != std::numeric_limits<int>::min())
            lines.push_back({QPointF(column + 0.5, top), QPointF(column + 0.5, bottom)});
        column = std::numeric_limits<int>::min();
    };
    for (const GraphStep& s : steps_) {
        if (s.seconds <= 0 || s.rest())
            continue;
        const double x0 = X(area, s.start), x1 = X(area, s.start + s.seconds);
        const double y0 = Y(area, s.from), y1 = Y(area, s.to);
        if (x1 - x0 >= 1.0) {
            // Wide enough to draw as it is: a level line, or a ramp for a sweep.
            flush();
            lines.push_back({QPointF(x0, y0), QPointF(x1, y1)});
            continue;
        }
        // Steps come in time order, so a column once left does not return and one open column is
        // enough to gather.
        const int c = int(std::floor(x0));
        if (c != column) {
            flush();
            column = c;
            top = std::min(y0, y1);
            bottom = std::max(y0, y1);
        } else {
            top = std::min({top, y0, y1});
            bottom = std::max({bottom, y0, y1});
        }
    }
    flush();
    return lines;
}

} // namespace halvex
