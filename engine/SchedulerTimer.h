#pragma once

#include <QObject>
#include <QTimer>

namespace halvex {

class ChannelEngine;

// Timer1: fires the engine's tick. A precise timer re-bases each deadline on the previous one, so the
// ticks do not drift against the wall clock. Nothing else calls the tick.
class SchedulerTimer : public QObject {
    Q_OBJECT
public:
    explicit SchedulerTimer(ChannelEngine& engine, QObject* parent = nullptr);

    // Sets the whole-millisecond interval and makes the engine's tick length the interval the timer now
    // holds.
    void setIntervalMs(int intervalMs);
    int intervalMs() const { return timer_.interval(); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return timer_.isActive(); }

private:
    ChannelEngine& engine_;
    QTimer timer_;
};

} // namespace halvex
