// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramGraphView.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "i18n/LanguageTable.h"
#include "operations/BankOverview.h"
#include "support/Numbers.h"
#include "ui/Accessibility.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace halvex {

// Draws the program of one channel as frequency over time, with a cursor at the present moment,
// and says the same in words for screen readers and tooltips. Painting, labels and words all take
// their steps from graph(), which keeps a built graph until the channel's load number or erased
// flag changes. setChannel() picks the channel and is the refresh as well: calling it again with
// the same channel renews the description and repaints. Painting, labels and tooltips share
// plotArea(), so a pointer position is looked up in the same rectangle the lines were drawn in.
ProgramGraphView::ProgramGraphView(const ChannelEngine& engine, const LanguageTable& texts, QWidget* parent)
    : QWidget(parent), engine_(engine), texts_(texts) {
    InstallAccessibility();
    setObjectName(QStringLiteral("ProgramGraph"));
    setMinimumSize(360, 160);
    setMouseTracking(true);
    // Qt no longer clears the background with this set, so paintEvent() has to fill the whole
    // widget before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    retranslate();
}

// The accessible name and description are stored as finished text, so they must be set again when
// the words in texts_ change; painted words are looked up at each paint.
void ProgramGraphView::retranslate() {
    setAccessibleName(texts_.text(u"GraphTitleText"));
    Describe();
}

void ProgramGraphView::Describe() {
    // Only a change is sent to a screen reader; the overview sets the channel again several times a
    // second.
    const QString text = Description();
    if (text != accessibleDescription())
        setAccessibleDescription(text);
}

QString ProgramGraphView::StepWords(const GraphStep& step) const {
    QString hertz;
    if (step.rest())
        hertz = texts_.text(u"GraphRestText");
    else if (step.to != step.from)
        hertz = NumberText(step.from) + QStringLiteral(" - ") + NumberText(step.to) + QStringLiteral(" Hz");
    else
        hertz = NumberText(step.from) + QStringLiteral(" Hz");
    // The markers are replaced by name, so a translation may put them in any order or leave one
    // out.
    return texts_.text(u"GraphStepText")
        .replace(QStringLiteral("%1"), QString::number(step.step))
        .replace(QStringLiteral("%2"), hertz)
        .replace(QStringLiteral("%3"), OverviewDurationText(step.seconds));
}

// Not const, because graph() may rebuild the kept graph on the way.
QString ProgramGraphView::Description() {
    if (channel_ < 0)
        return texts_.text(u"GraphChooseText");
    QStringList parts{HeadText()};
    const ProgramGraph& g = graph();
    if (!g.steps().empty()) {
        QString range = NumberText(g.lowestHertz()) + QStringLiteral(" Hz");
        if (g.highestHertz() != g.lowestHertz())
            range += QStringLiteral(" - ") + NumberText(g.highestHertz()) + QStringLiteral(" Hz");
        parts << texts_.text(u"GraphSummaryText")
                     .replace(QStringLiteral("%1"), QString::number(g.steps().size()))
                     .replace(QStringLiteral("%2"), OverviewDurationText(g.totalSeconds()))
                     .replace(QStringLiteral("%3"), range);
        const ChannelState& c = engine_.channels[std::size_t(channel_)];
        // Matched by the step's own number, not by its position in the list; a stopped channel
        // gets no sentence about a present step.
        for (const GraphStep& step : g.steps())
            if (c.status != Stopped && step.step == c.stepIndex)
                parts << StepWords(step);
    }
    return parts.join(QStringLiteral(". "));
}

void ProgramGraphView::setChannel(int channel) {
    // Any number out of range becomes -1, the one value for no channel, so a channel_ of 0 or more
    // can index the engine's channels without another check.
    if (channel < 0 || channel >= ChannelCount)
        channel = -1;
    if (channel != channel_) {
        channel_ = channel;
        // The old graph is dropped with its load number; otherwise a new channel with an equal
        // load number and erased flag would go on showing the previous channel's program.
        load_ = 0;
        graph_ = ProgramGraph();
    }
    Describe();
    update();
}

// The reference is to the member itself, so a later rebuild or change of channel alters what the
// caller holds. Without a channel it is the empty graph.
const ProgramGraph& ProgramGraphView::graph() {
    if (channel_ >= 0) {
        const ChannelState& c = engine_.channels[std::size_t(channel_)];
        if (c.steps.loadNumber() != load_ || c.programErased != erased_) {
            graph_ = ProgramGraph(c);
            load_ = c.steps.loadNumber();
            erased_ = c.programErased;
        }
    }
    return graph_;
}

QString ProgramGraphView::HeadText() const {
    if (channel_ < 0)
        return {};
    const ChannelState& c = engine_.channels[std::size_t(channel_)];
    QString head = texts_.text(u"OverviewChannelText") + u' ' + QString::number(channel_ + 1);
    // An erased channel's options went with its program.
    if (c.programErased)
        return head;
    if (c.gate4Hz)
        head += QStringLiteral("   ") + texts_.text(u"GraphGateText");
    if (c.applyPattern > 0)
        head += QStringLiteral("   ") + texts_.text(u"OverviewApplyText") + QStringLiteral(": ") +
                ApplyPatternName(texts_, c.applyPattern);
    return head;
}

namespace {
constexpr int LabelGap = 4; // between a value name and the plot
} // namespace

QRectF ProgramGraphView::plotArea() {
    const QFontMetrics metrics = fontMetrics();
    const int text = metrics.height();
    // The strip above holds the head line, the one below the time row. With a text height of 16 in
    // a widget 160 high, the plot runs from 24 to 131.2, and the time row (2 below it, 24 high)
    // ends at 157.2, still inside.
    QRectF area = QRectF(rect()).adjusted(0, 1.5 * text, -12, -1.8 * text);
    // The names stand at heights that do not depend on the left edge.
    int widest = 8 * metrics.averageCharWidth() - LabelGap;
    for (double hertz : graph().ValueMarks(area, text))
        widest = std::max(widest, metrics.horizontalAdvance(NumberText(hertz)));
    area.setLeft(widest + LabelGap);
    return area;
}

std::vector<ProgramGraphView::ValueLabel> ProgramGraphView::ValueLabels() {
    const QRectF area = plotArea();
    std::vector<ValueLabel> labels;
    // The same text height as in plotArea() gives the same marks whose widths the margin was
    // measured for.
    for (double hertz : graph().ValueMarks(area, fontMetrics().height()))
        labels.push_back({NumberText(hertz), graph().Y(area, hertz)});
    return labels;
}

QString ProgramGraphView::StepText(double x) {
    const auto step = graph().StepAt(plotArea(), x);
    return step ? StepWords(*step) : QString();
}

bool ProgramGraphView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = StepText(help->pos().x());
        // Hiding it keeps the words of the last step from staying up where there is no step.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void ProgramGraphView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRectF area = plotArea();
    p.setPen(QColor(160, 160, 160));
    p.drawRect(area);
    if (channel_ < 0) {
        p.setPen(Qt::darkGray);
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, texts_.text(u"GraphChooseText"));
        return;
    }
    const ChannelState& c = engine_.channels[std::size_t(channel_)];
    const ProgramGraph& g = graph();
    const QFontMetrics metrics = fontMetrics();

    // Above the plot: the channel, the gate and the Apply pattern.
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), 0, area.width(), area.top()), Qt::AlignLeft | Qt::AlignVCenter,
               HeadText());
    if (g.steps().empty() || g.totalSeconds() <= 0)
        return;

    // The value axis: the program's lowest and highest frequency and the decades between them.
    for (const ValueLabel& label : ValueLabels()) {
        if (label.y > area.top() && label.y < area.bottom()) { // the frame draws the two ends
            p.setPen(QColor(225, 225, 225));
            p.drawLine(QPointF(area.left(), label.y), QPointF(area.right(), label.y));
        }
        p.setPen(Qt::darkGray);
        // Two text heights tall and centred on the value: with a height of 16 and y at 100 it
        // spans 84 to 116, so the name stands level with its line.
        p.drawText(QRectF(0, label.y - metrics.height(), area.left() - LabelGap, 2 * metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label.text);
    }
    // The time axis: its beginning and the program's total time.
    p.setPen(Qt::darkGray);
    const QRectF timeRow(area.left(), area.bottom() + 2, area.width(), metrics.height() * 1.5);
    p.drawText(timeRow, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0:00"));
    p.drawText(timeRow, Qt::AlignRight | Qt::AlignTop, OverviewDurationText(g.totalSeconds()));

    // The program; a gated channel's line is drawn dashed, as it sounds only every other tick.
    QPen line(QColor(0, 90, 170), 1.5);
    if (c.gate4Hz)
        line.setStyle(Qt::DashLine);
    p.setPen(line);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [a, b] : g.Lines(area))
        p.drawLine(a, b);

    // The cursor at the present step and second.
    if (c.status != Stopped) {
        const double x = g.X(area, ProgramGraph::PresentSeconds(c, g));
        // A fresh pen, so that the cursor stays solid when a gated channel has left the dashed one
        // set.
        p.setPen(QPen(QColor(200, 0, 0), 1));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
}

} // namespace halvex
