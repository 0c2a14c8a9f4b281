#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace halvex {

struct MailMessage {
    QString to;
    QString subject;
    QString body; // lines ended by CR LF
};

// The platform's mail service. send() hands a message over and returns at once; delivery happens in
// the background, so a slow or missing mail program never holds up the window or the scheduler.
class MailService {
public:
    virtual ~MailService() = default;
    virtual void send(const MailMessage& message) = 0;
};

// Whether an address may be handed to the mail program: it must hold no line break, NUL or other white
// space, which could otherwise smuggle extra header lines into the message.
bool IsSafeMailAddress(const QString& address);

} // namespace halvex
