// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reporting/MailService.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <deque>
#include <functional>

namespace halvex {

// Hands each message to the system's sendmail-compatible program (sendmail, msmtp, postfix and exim all
// provide one), started without a shell as `PROGRAM -i -t` with the message on its standard input:
//
//   To: ann@example.org
//   Subject: Remote Treatment Report
//   Date: Tue, 22 Dec 2026 13:45:07 +0000
//   MIME-Version: 1.0
//   Content-Type: text/plain; charset=utf-8
//   Content-Transfer-Encoding: 8bit
//
//   <body>
//
// The recipient is read by the program from the To header; no address stands on its command line.
// Messages are delivered one after the other in the background; a program that does not finish in time
// is stopped, and every failure is reported through the failure callback.
class SendmailService : public QObject, public NotifyingMailService {
    Q_OBJECT
public:
    // With no program given, the first of sendmail on the PATH, /usr/sbin/sendmail, /usr/lib/sendmail and
    // msmtp on the PATH.
    explicit SendmailService(QString program = QString(), QStringList extraArguments = {},
                             QObject* parent = nullptr);
    ~SendmailService() override;

    static QString FindSendmailProgram();

    std::vector<MailMessage> abandon() override;

    // The text handed to the program for a message sent at `date`.
    static QByteArray Compose(const MailMessage& message, const QDateTime& date);

    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

signals:
    void idle();

private:
    void startNext() override;
    void finish(bool ok, const QString& why);

    QString program_;
    QStringList extraArguments_;
    QProcess* process_ = nullptr;
    int timeoutMs_ = 60000;
};

} // namespace halvex
