// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporting/SendmailService.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace halvex {

// The date of a message header as mail readers expect it: "Tue, 22 Dec 2026 13:45:07 +0000".
QString MailDate(const QDateTime& at) {
    // English day and month names whatever the operator's language, and the zone as +hhmm or -hhmm.
    const int offset = at.offsetFromUtc() / 60;
    // The sign is split off first so that quotient and remainder are both positive: an offset of
    // -210 minutes becomes 210, then 3 and 30, written "-0330".
    const int minutes = std::abs(offset);
    return QLocale::c().toString(at, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) +
           QChar(offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// An empty address fails too. isSpace() covers tab, CR and LF as well as blanks, and the category
// test adds the remaining control characters. The "@" is not looked for here; EmailRecipients does
// that.
bool IsSafeMailAddress(const QString& address) {
    if (address.isEmpty())
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c == QChar(0) || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// When the search finds nothing either, program_ stays empty and construction still succeeds; each
// message then fails in startNext().
SendmailService::SendmailService(QString program, QStringList extraArguments, QObject* parent)
    : QObject(parent), program_(program.isEmpty() ? FindSendmailProgram() : std::move(program)),
      extraArguments_(std::move(extraArguments)) {}

SendmailService::~SendmailService() {
    if (process_) {
        // The signals are cut before the kill, because waitForFinished() can emit finished(),
        // whose handler would call back into an object being destroyed.
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
    }
}

QString SendmailService::FindSendmailProgram() {
    // A sendmail on the PATH comes first, so that a stand-in put there (the simulated bank's) is used.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("sendmail"));
    if (!onPath.isEmpty())
        return onPath;
    // Directories such as /usr/sbin are often not on an ordinary user's PATH, so the usual places
    // are tried by full path before msmtp is considered.
    for (const char* path : {"/usr/sbin/sendmail", "/usr/lib/sendmail"}) {
        const QFileInfo info(QString::fromLatin1(path));
        if (info.exists() && info.isExecutable())
            return info.filePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("msmtp"));
}

std::vector<MailMessage> SendmailService::abandon() {
    std::vector<MailMessage> left = TakeUnsent();
    if (process_) {
        QProcess* running = process_;
        process_ = nullptr;
        running->disconnect(this);
        running->kill();
        running->waitForFinished(1000);
        delete running; // with its time-out timer, which must not fire for a message given up on
    }
    busy_ = false;
    return left;
}

QByteArray SendmailService::Compose(const MailMessage& m, const QDateTime& date) {
    QString text;
    text += QStringLiteral("To: ") + m.to + QStringLiteral("\r\n");
    text += QStringLiteral("Subject: ") + m.subject + QStringLiteral("\r\n");
    text += QStringLiteral("Date: ") + MailDate(date) + QStringLiteral("\r\n");
    text += QStringLiteral("MIME-Version: 1.0\r\n");
    text += QStringLiteral("Content-Type: text/plain; charset=utf-8\r\n");
    text += QStringLiteral("Content-Transfer-Encoding: 8bit\r\n\r\n");
    QString body = m.body;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    text += body;
    return text.toUtf8();
}

void SendmailService::startNext() {
    if (!TakeNext()) {
        emit idle();
        return;
    }

    if (!IsSafeMailMessage(current_)) {
        QTimer::singleShot(0, this,
                           [this] { finish(false, tr("the address holds a line break or a blank")); });
        return;
    }
    if (program_.isEmpty()) {
        QTimer::singleShot(0, this,
                           [this] { finish(false, tr("no sendmail-compatible mail program is installed")); });
        return;
    }

    process_ = new QProcess(this);
    process_->setProgram(program_);
    process_->setArguments(extraArguments_ + QStringList{QStringLiteral("-i"), QStringLiteral("-t")});
    process_->setProcessChannelMode(QProcess::MergedChannels);
    auto* timer = new QTimer(process_);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, process_, [this] {
        process_->kill();
        finish(false, tr("the mail program did not finish in time"));
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false, tr("the mail program %1 could not be started").arg(program_));
    });
    connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (!process_)
            return;
        const QString output = QString::fromLocal8Bit(process_->readAll()).trimmed();
        if (status == QProcess::NormalExit && code == 0)
            finish(true, {});
        else
            finish(false, tr("the mail program ended with status %1%2")
                              .arg(code)
                              .arg(output.isEmpty() ? QString() : QStringLiteral(": ") + output));
    });
    process_->start(QIODevice::ReadWrite);
    timer->start(timeoutMs_);
    process_->write(Compose(current_, QDateTime::currentDateTime()));
    process_->closeWriteChannel();
}

void SendmailService::finish(bool ok, const QString& why) {
    if (!busy_)
        return;
    if (process_) {
        QProcess* done = process_;
        process_ = nullptr;
        done->disconnect(this);
        if (done->state() != QProcess::NotRunning)
            done->kill();
        done->deleteLater();
    }
    tried(current_, ok, why, queue_.empty() ? std::nullopt : std::optional<int>(queue_.front().report));
    busy_ = false;
    QTimer::singleShot(0, this, [this] {
        if (!busy_)
            startNext();
    });
}

} // namespace halvex
