// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <QList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace halvex {

struct MailMessage {
    QString to;
    QString subject;
    QString body; // lines ended by CR LF
    // The messages of one report (one to each recipient) share a number; 0 is a message on its own.
    int report = 0;
};

// A message of a report that could not be delivered, and why.
struct MailFailure {
    QString to;
    QString why;
};

// The platform's mail service. send() hands a message over and returns at once; delivery happens in
// the background, so a slow or missing mail program never holds up the window or the scheduler.
class MailService {
public:
    virtual ~MailService() = default;
    virtual void send(const MailMessage& message) = 0;
    // Messages handed over whose delivery has neither succeeded nor been reported as failed.
    virtual int pending() const = 0;
    // Gives up on those messages: the one being delivered is stopped, the others are never tried, and no
    // failure is reported for them. Returns them, so the caller can say they were not sent.
    virtual std::vector<MailMessage> abandon() = 0;
};

// A mail service that tells its owner what could not be delivered: each message as it fails, and once
// a report's last message has been tried, every message of it that failed, so a report to three
// recipients that cannot go out is told once, not three times. The handlers are called on the thread
// that owns the service (the window's).
class NotifyingMailService : public MailService {
public:
    // Queues the message; the first one is handed to the mail program at once.
    void send(const MailMessage& message) override;
    int pending() const override { return int(queue_.size()) + (busy_ ? 1 : 0); }

    void setFailureHandler(std::function<void(const QString& to, const QString& why)> handler) {
        onFailure_ = std::move(handler);
    }
    void setReportFailureHandler(std::function<void(const QList<MailFailure>& failed)> handler) {
        onReportFailure_ = std::move(handler);
    }

protected:
    // A message has been tried. `next` is the report of the message queued after it, none when the queue
    // is empty: the messages of a report are handed over together, so the report ends where the queue
    // holds no more of it.
    void tried(const MailMessage& message, bool ok, const QString& why, std::optional<int> next);
    // The failures of the report under way are dropped with the messages given up on.
    void forgetFailures() { reportFailures_.clear(); }
    // Hands the next queued message (current_) to the mail program, or says the service is idle.
    virtual void startNext() = 0;
    // Gives up on the message under way and the queued ones, and returns them in their order; the
    // service's own work on the one under way is stopped by the caller.
    std::vector<MailMessage> TakeUnsent();
    // Moves the first queued message into current_ and marks the service busy; false (and not busy)
    // when the queue is empty.
    bool TakeNext();

    std::deque<MailMessage> queue_;
    MailMessage current_;
    bool busy_ = false;

private:
    std::function<void(const QString&, const QString&)> onFailure_;
    std::function<void(const QList<MailFailure>&)> onReportFailure_;
    QList<MailFailure> reportFailures_; // of the report being delivered
};

// Whether an address may be handed to the mail program: it must hold no line break, NUL or other white
// space, which could otherwise smuggle extra header lines into the message.
bool IsSafeMailAddress(const QString& address);
// Whether a message may be handed to the mail program: a safe address and a subject of one line.
bool IsSafeMailMessage(const MailMessage& message);

// The Date header of a message sent at that moment, to the second, in English whatever the operator's
// language, with the zone as +hhmm or -hhmm: "Tue, 22 Dec 2026 13:45:07 +0000".
QString MailDate(const QDateTime& at);

} // namespace halvex
