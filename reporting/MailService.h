// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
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

// Whether an address may be handed to the mail program: it must hold no line break, NUL or other white
// space, which could otherwise smuggle extra header lines into the message.
bool IsSafeMailAddress(const QString& address);

// The Date header of a message sent at that moment, to the second, in English whatever the operator's
// language, with the zone as +hhmm or -hhmm: "Tue, 22 Dec 2026 13:45:07 +0000".
QString MailDate(const QDateTime& at);

} // namespace halvex
