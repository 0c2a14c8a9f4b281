// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SchedulerTimer.h"

#include "engine/ChannelEngine.h"
#include "engine/RefreshRate.h"

#include <algorithm>

namespace halvex {

SchedulerTimer::SchedulerTimer(ChannelEngine& engine, QObject* parent) : QObject(parent), engine_(engine) {
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(125);
    clock_.start();
    now_ = [this] { return clock_.elapsed(); };
    connect(&timer_, &QTimer::timeout, this, [this] { onFiring(now_()); });
}

void SchedulerTimer::rebase() {
    startMs_ = now_();
    ticksRun_ = 0;
}

void SchedulerTimer::setIntervalMs(int intervalMs) {
    const int interval = std::max(1, intervalMs);
    engine_.values.tickSeconds = TickSecondsOf(interval);
    // Setting the interval of a running timer starts its period afresh and the part of the tick already
    // waited is lost; the same interval again must leave the timer alone.
    if (interval == timer_.interval())
        return;
    timer_.setInterval(interval);
    rebase();
}

void SchedulerTimer::setEnabled(bool enabled) {
    if (enabled && !timer_.isActive()) {
        rebase();
        timer_.start();
    } else if (!enabled) {
        timer_.stop();
    }
}

void SchedulerTimer::onFiring(long long nowMs) {
    const long long interval = timer_.interval();
    const long long due = (nowMs - startMs_) / interval;
    long long missed = due - ticksRun_ - 1;
    if (missed * interval > MaxMakeUpMs) {
        // Far behind (the machine slept): start counting afresh rather than replay the gap.
        startMs_ = nowMs - (nowMs - startMs_) % interval;
        ticksRun_ = 0;
        missed = 0;
    }
    for (long long k = 0; k < missed; ++k) {
        engine_.Tick(false);
        ++ticksRun_;
        ++ticksMadeUp_;
    }
    engine_.Tick(true);
    ++ticksRun_;
}

} // namespace halvex
