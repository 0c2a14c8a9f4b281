#include "engine/SchedulerTimer.h"

#include "engine/ChannelEngine.h"
#include "engine/RefreshRate.h"

#include <algorithm>

namespace halvex {

SchedulerTimer::SchedulerTimer(ChannelEngine& engine, QObject* parent) : QObject(parent), engine_(engine) {
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(125);
    connect(&timer_, &QTimer::timeout, this, [this] { engine_.Tick(); });
}

void SchedulerTimer::setIntervalMs(int intervalMs) {
    timer_.setInterval(std::max(1, intervalMs));
    engine_.values.tickSeconds = TickSecondsOf(timer_.interval());
}

void SchedulerTimer::setEnabled(bool enabled) {
    if (enabled && !timer_.isActive())
        timer_.start();
    else if (!enabled)
        timer_.stop();
}

} // namespace halvex
