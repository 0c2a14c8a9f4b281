// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "operations/ProgramGraph.h"

#include <QWidget>

#include <vector>

namespace halvex {

class ChannelEngine;
class LanguageTable;

// A channel's program as a picture: frequency (logarithmic) over time, rests as gaps, sweeps as ramps,
// the 4 Hz gate and the Apply pattern named above it, a cursor at the present step and second, the total
// time at the end of the time axis; the step under the mouse is named with its frequency and dwell.
class ProgramGraphView : public QWidget {
    Q_OBJECT
public:
    ProgramGraphView(const ChannelEngine& engine, const LanguageTable& texts, QWidget* parent = nullptr);

    // The channel (index) to draw; -1 draws nothing.
    void setChannel(int channel);
    int channel() const { return channel_; }
    // The program's layout of the channel shown (laid out again when its program was loaded again or
    // erased).
    const ProgramGraph& graph();
    // The rectangle the program is drawn in; its left margin holds the widest name of the value axis.
    QRectF plotArea();
    // The names of the value axis, from the bottom up, and their heights.
    struct ValueLabel {
        QString text;
        double y = 0.0;
    };
    std::vector<ValueLabel> ValueLabels();
    // The line above the plot: the channel, its 4 Hz gate and its Apply pattern.
    QString HeadText() const;
    // What the tooltip says for the horizontal position x; empty where no step is.
    QString StepText(double x);
    // The graph in words, its description for a screen reader: the channel with its gate and Apply
    // pattern, its steps, total time and frequency range, and the step it is at; or the hint to choose a
    // row when no channel is shown.
    QString Description();
    // The name and description again, in the loaded language.
    void retranslate();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString StepWords(const GraphStep& step) const;
    void Describe();

    const ChannelEngine& engine_;
    const LanguageTable& texts_;
    int channel_ = -1;
    unsigned long long load_ = 0;
    bool erased_ = false;
    ProgramGraph graph_;
};

} // namespace halvex
