// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramGraphView.h"

#include "database/ApplyTable.h"
#include "engine/ChannelEngine.h"
#include "i18n/LanguageTable.h"
#include "operations/BankOverview.h"
#include "support/Numbers.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace halvex {

ProgramGraphView::ProgramGraphView(const ChannelEngine& engine, const LanguageTable& texts, QWidget* parent)
    : QWidget(parent), engine_(engine), texts_(texts) {
    setObjectName(QStringLiteral("ProgramGraph"));
    setMinimumSize(360, 160);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgramGraphView::setChannel(int channel) {
    if (channel < 0 || channel >= ChannelCount)
        channel = -1;
    if (channel != channel_) {
        channel_ = channel;
        load_ = 0;
        graph_ = ProgramGraph();
    }
    update();
}

const ProgramGraph& ProgramGraphView::graph() {
    if (channel_ >= 0) {
        const ChannelState& c = engine_.channels[std::size_t(channel_)];
        if (c.steps.loadNumber() != load_) {
            graph_ = ProgramGraph(c);
            load_ = c.steps.loadNumber();
        }
    }
    return graph_;
}

QRectF ProgramGraphView::plotArea() const {
    const int text = fontMetrics().height();
    return QRectF(rect()).adjusted(8 * fontMetrics().averageCharWidth(), 1.5 * text, -12, -1.8 * text);
}

QString ProgramGraphView::StepText(double x) {
    const auto step = graph().StepAt(plotArea(), x);
    if (!step)
        return {};
    QString hertz;
    if (step->rest())
        hertz = texts_.text(u"GraphRestText");
    else if (step->to != step->from)
        hertz = NumberText(step->from) + QStringLiteral(" - ") + NumberText(step->to) + QStringLiteral(" Hz");
    else
        hertz = NumberText(step->from) + QStringLiteral(" Hz");
    return texts_.text(u"GraphStepText")
        .replace(QStringLiteral("%1"), QString::number(step->step))
        .replace(QStringLiteral("%2"), hertz)
        .replace(QStringLiteral("%3"), OverviewDurationText(step->seconds));
}

bool ProgramGraphView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = StepText(help->pos().x());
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
    QString head = texts_.text(u"OverviewChannelText") + u' ' + QString::number(channel_ + 1);
    if (c.gate4Hz)
        head += QStringLiteral("   ") + texts_.text(u"GraphGateText");
    if (c.applyPattern > 0)
        head += QStringLiteral("   ") + texts_.text(u"OverviewApplyText") + QStringLiteral(": ") +
                ApplyPatternName(texts_, c.applyPattern);
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), 0, area.width(), area.top()), Qt::AlignLeft | Qt::AlignVCenter, head);
    if (g.steps().empty() || g.totalSeconds() <= 0)
        return;

    // Decades of the frequency axis, and its two ends.
    p.setPen(QColor(225, 225, 225));
    if (g.highestHertz() > 0) {
        for (double decade = std::pow(10.0, std::ceil(std::log10(g.lowestHertz())));
             decade <= g.highestHertz(); decade *= 10) {
            const double y = g.Y(area, decade);
            p.setPen(QColor(225, 225, 225));
            p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            p.setPen(Qt::darkGray);
            p.drawText(QRectF(0, y - metrics.height(), area.left() - 4, 2 * metrics.height()),
                       Qt::AlignRight | Qt::AlignVCenter, NumberText(decade));
        }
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
        p.setPen(QPen(QColor(200, 0, 0), 1));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
}

} // namespace halvex
