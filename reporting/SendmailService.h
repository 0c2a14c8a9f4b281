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
class SendmailService : public QObject, public MailService {
    Q_OBJECT
public:
    // With no program given, the first of sendmail on the PATH, /usr/sbin/sendmail, /usr/lib/sendmail and
    // msmtp on the PATH.
    explicit SendmailService(QString program = QString(), QStringList extraArguments = {},
                             QObject* parent = nullptr);
    ~SendmailService() override;

    static QString FindSendmailProgram();

    void send(const MailMessage& message) override;
    int pending() const override { return int(queue_.size()) + (busy_ ? 1 : 0); }
    std::vector<MailMessage> abandon() override;

    // Called on the window thread with the recipient and what went wrong.
    void setFailureHandler(std::function<void(const QString& to, const QString& why)> handler) {
        onFailure_ = std::move(handler);
    }
    // Called once a report's last message has been tried, with every message of it that failed, so a
    // report to three recipients that cannot go out is told once, not three times.
    void setReportFailureHandler(std::function<void(const QList<MailFailure>& failed)> handler) {
        onReportFailure_ = std::move(handler);
    }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

signals:
    void idle();

private:
    void startNext();
    void finish(bool ok, const QString& why);
    QByteArray Compose(const MailMessage& message) const;

    QString program_;
    QStringList extraArguments_;
    std::deque<MailMessage> queue_;
    MailMessage current_;
    QProcess* process_ = nullptr;
    bool busy_ = false;
    int timeoutMs_ = 60000;
    std::function<void(const QString&, const QString&)> onFailure_;
    std::function<void(const QList<MailFailure>&)> onReportFailure_;
    QList<MailFailure> reportFailures_; // of the report being delivered
};

} // namespace halvex
