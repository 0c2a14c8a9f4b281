// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/BankOverview.h"

#include "engine/ChannelEngine.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "support/Numbers.h"

#include <algorithm>
#include <cmath>

namespace halvex {

namespace {

// The frequency of a running channel's current step as the tick works it out before the Apply pattern
// and the gate: a sweep at the point its elapsed time has reached, 0 Hz for a rest.
double StepHertz(const ChannelState& c) {
    const auto row = c.steps.row(c.stepIndex);
    if (!row || row->startFrequency <= 0)
        return 0.0;
    if (row->endFrequency > 0 && c.heldDwell != 0)
        return row->startFrequency +
               double(c.elapsed) / double(c.heldDwell) * (row->endFrequency - row->startFrequency);
    return row->startFrequency;
}

} // namespace

// Takes a snapshot of the channels whose generator is present and turns its values into display
// text. Rows() reads the engine's channel states and asks SecondsFrom() for the time still ahead.
// SecondsFrom() keeps its sums per channel in totals_ and rebuilds them only when the load number
// of the steps changes, so a dwell altered under the same number would go unnoticed. The free
// functions then word a row's status, duration and end.
double BankOverview::SecondsFrom(int channel, int step) {
    const ChannelState& c = engine_.channels[std::size_t(channel)];
    Totals& t = totals_[std::size_t(channel)];
    if (t.load != c.steps.loadNumber()) {
        // Counted from the end, each dwell in whole seconds as the tick counts it (a negative one as
        // none); the program ends after its last loaded row.
        const int rows = c.steps.loadedRows();
        t.secondsFrom.assign(std::size_t(rows), 0.0);
        double after = 0.0;
        // Dwells of 60, -5 and 30 give the sums 90, 30 and 30. A row that cannot be fetched adds
        // nothing.
        for (int r = rows; r >= 1; --r) {
            if (const auto row = c.steps.row(r))
                after += double(std::max(0, RoundToInt32(row->dwell)));
            t.secondsFrom[std::size_t(r - 1)] = after;
        }
        t.load = c.steps.loadNumber();
    }
    // Rows() asks for stepIndex + 1, which on the last step lies past the end and means no time
    // left.
    if (step < 1 || step > int(t.secondsFrom.size()))
        return 0.0;
    return t.secondsFrom[std::size_t(step - 1)];
}

std::vector<OverviewRow> BankOverview::Rows() {
    std::vector<OverviewRow> rows;
    for (int ch = 0; ch < ChannelCount; ++ch) {
        const ChannelState& c = engine_.channels[std::size_t(ch)];
        if (!c.GeneratorPresent)
            continue;
        OverviewRow r;
        r.channel = ch;
        r.clients = c.clientNames;
        r.status = c.status;
        r.connected = !engine_.bank().generatorGone(ch);
        r.repeats = c.repeatProgram == u"0";
        r.colour = LookOfStatus(c.status).colour;
        if (c.programErased) {
            // Erased: shown as a channel that never had a program. Erasing needs a stopped channel and
            // the next load clears the mark, so no time is left to count either.
            rows.push_back(std::move(r));
            continue;
        }
        r.step = c.stepIndex;
        r.steps = c.stepCount;
        r.applyPattern = c.applyPattern;
        // Sampled between ticks, a gated channel would show the frequency or 0 Hz depending on which
        // tick came last; it shows the frequency its gate lets through.
        r.gated = c.status == Running && c.gate4Hz;
        r.hertz = (r.gated ? StepHertz(c) : c.lastSentFrequency) * c.multiplier;
        if (c.status != Stopped && c.steps.everLoaded()) {
            // Before the first step the whole program is ahead; within a step, what is left of it and
            // every step after it.
            if (c.stepIndex < 1)
                r.secondsLeft = SecondsFrom(ch, 1);
            else
                r.secondsLeft =
                    std::max(0.0, double(c.heldDwell) - double(c.elapsed)) + SecondsFrom(ch, c.stepIndex + 1);
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

QString ChannelStateText(const LanguageTable& texts, std::int32_t status) {
    switch (status) {
    case Running:
        return texts.text(u"ChannelRunningText");
    case Paused:
        return texts.text(u"ChannelPausedText");
    case Held:
        return texts.text(u"ChannelHeldText");
    default:
        return texts.text(u"ChannelStoppedText");
    }
}

QString OverviewDurationText(double seconds) {
    // Fractions are dropped and negative values count as zero: 3725.9 gives "1:02:05", 125 gives
    // "2:05".
    const long long whole = seconds > 0 ? (long long)(std::floor(seconds)) : 0;
    const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QChar(u'0')).arg(s, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QChar(u'0'));
}

QString OverviewEndText(const LanguageTable& texts, const OverviewRow& row, const QDateTime& now) {
    if (row.repeats && row.status != Stopped)
        return texts.text(u"OverviewRepeatsText");
    if (!row.secondsLeft)
        return {};
    // The date is added only when the end falls on another day: 45 seconds from 23:59:30 ends at
    // 00:00:15 tomorrow.
    const QDateTime end = now.addMSecs(qint64(std::floor(*row.secondsLeft)) * 1000);
    if (end.date() == now.date())
        return end.toString(QStringLiteral("HH:mm:ss"));
    return end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace halvex
