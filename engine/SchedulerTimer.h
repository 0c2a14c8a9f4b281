// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace halvex {

class ChannelEngine;

// Timer1: fires the engine's tick. A precise timer re-bases each deadline on the previous one, so the
// ticks do not drift against the wall clock. When the window thread was busy for longer than a tick
// (a long rebuild, a modal dialog being drawn), the timer delivers one late firing for several due
// ticks; the missed ones are made up silently before the real one, so channel time keeps to the wall
// clock and the generators get only the newest frequency. Nothing else calls the tick.
class SchedulerTimer : public QObject {
    Q_OBJECT
public:
    explicit SchedulerTimer(ChannelEngine& engine, QObject* parent = nullptr);

    // Sets the whole-millisecond interval and makes the engine's tick length the interval the timer now
    // holds. The interval it already has changes nothing: the running period goes on.
    void setIntervalMs(int intervalMs);
    int intervalMs() const { return timer_.interval(); }
    // Milliseconds until the next firing of the enabled timer (-1 when disabled).
    int remainingMs() const { return timer_.remainingTime(); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return timer_.isActive(); }

    // Ticks run since the timer was enabled or its interval changed, made-up ones included.
    long long ticksRun() const { return ticksRun_; }
    long long ticksMadeUp() const { return ticksMadeUp_; }

    // After a gap longer than this (a suspended machine), time is not made up but re-based.
    static constexpr int MaxMakeUpMs = 2000;

    // What the timer does on each firing; tests call it with their own clock.
    void onFiring(long long nowMs);
    void setClockForTesting(std::function<long long()> nowMs) { now_ = std::move(nowMs); }

private:
    void rebase();

    ChannelEngine& engine_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::function<long long()> now_;
    long long startMs_ = 0;
    long long ticksRun_ = 0;
    long long ticksMadeUp_ = 0;
};

} // namespace halvex
