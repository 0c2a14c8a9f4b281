// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reporting/MailService.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>

namespace halvex {

// Hands each message to the operator's default mail program through Simple MAPI (mapi32.dll), without
// a dialog: one call of MAPISendMailW per message, to its one recipient, with the message's subject and
// its body as the note text. Where mapi32.dll offers only MAPISendMail, the message goes through that
// with its texts in Windows-1252.
//
// A mail program may take its time or ask its operator something, so the calls are made one after the
// other on a thread of the service's own; the window and the scheduler never wait for them. A refusal
// is reported through the failure handlers with MAPI's error code.
class MapiMailService : public QObject, public NotifyingMailService {
    Q_OBJECT
public:
    // `library` is the Simple MAPI module to load, found the way LoadLibraryW finds it.
    explicit MapiMailService(QString library = QStringLiteral("mapi32.dll"), QObject* parent = nullptr);
    ~MapiMailService() override;

    // A call under way cannot be stopped: its message is given up on all the same, and whatever the
    // mail program answers to it later is not reported.
    std::vector<MailMessage> abandon() override;

signals:
    void idle();

private:
    struct Worker;
    void startNext() override;
    void delivered(quint64 ticket, bool ok, const QString& why);
    void finish(bool ok, const QString& why);

    std::shared_ptr<Worker> worker_;
    quint64 ticket_ = 0; // of the message being delivered: the answer to one given up on is stale
};

} // namespace halvex
