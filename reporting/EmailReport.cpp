// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporting/EmailReport.h"

#include "support/TextFile.h"

#include <QDir>
#include <QLoggingCategory>

// The folder's category, defined beside the run log.
Q_DECLARE_LOGGING_CATEGORY(lcReporting)

namespace halvex {

namespace {

QString EmailLogPath(const QString& folder) {
    return FindFileNoCase(folder, QStringLiteral("Email.log"));
}

// Email.log is a record for the operator, not a condition of sending: a failed append is logged and the
// report goes on.
void AppendEmailLog(const QString& folder, const QStringList& lines) {
    QString error;
    if (AppendTextLines(EmailLogPath(folder), lines, &error) != FileError::None)
        qCWarning(lcReporting) << "Email.log could not be written:" << error;
}

} // namespace

// Splitting keeps empty pieces, but the "@" test drops them along with plain names, so "none, , -"
// gives an empty list. Blanks inside a piece stay and make SendEmailReport refuse it.
QStringList EmailRecipients(const QString& emailField) {
    QStringList recipients;
    for (const QString& piece : emailField.split(u',')) {
        const QString address = piece.trimmed();
        if (address.contains(u'@'))
            recipients.append(address);
    }
    return recipients;
}

// A missing frame file is left out together with its blank line; one that is there but empty still
// adds the blank line.
QString ComposeEmailText(const QString& folder, const QStringList& body,
                         const std::function<void()>& letEventsRun) {
    QString text;
    const TextFileContent header = ReadTextLines(FindFileNoCase(folder, QStringLiteral("EmailHeader.txt")));
    if (header.error != FileError::Missing) {
        for (const QString& line : header.lines)
            text += line + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    // Calling an empty std::function throws, hence the test. Other events may be handled during
    // this call, and `body` is held by reference, so it must stay alive and unchanged until the
    // text is complete.
    if (letEventsRun)
        letEventsRun();
    for (const QString& line : body)
        text += line + QStringLiteral("\r\n");
    const TextFileContent footer = ReadTextLines(FindFileNoCase(folder, QStringLiteral("EmailFooter.txt")));
    if (footer.error != FileError::Missing) {
        text += QStringLiteral("\r\n");
        for (const QString& line : footer.lines)
            text += line + QStringLiteral("\r\n");
    }
    return text;
}

// The log entry is written before any message is handed over, so Email.log shows the report even
// when the field yields no recipient or every address is refused. The returned list holds refusals
// only; delivery failures arise later, in the mail service.
QStringList SendEmailReport(const QString& folder, const EmailReport& report, MailService& mail,
                            const Clock& clock, const std::function<void()>& letEventsRun) {
    if (report.body.isEmpty() || report.emailField.isEmpty())
        return {};
    const QStringList recipients = EmailRecipients(report.emailField);
    const QString text = ComposeEmailText(folder, report.body, letEventsRun);

    const QDateTime at = clock.now();
    // The entry is the stamp line, the message text with its own line ends, and one more line end.
    QString entry =
        clock.shortDate(at) + u' ' + clock.longTime(at) + u' ' + report.emailField + QStringLiteral("\r\n");
    entry += text;
    // The text ends with CR LF, which is cut off here because the append ends each line itself.
    // The empty second element then makes the blank line that closes the entry.
    AppendEmailLog(folder, {entry.chopped(2), QString()});

    // Every report gets a number of its own, shared by its messages.
    static int lastReport = 0;
    // Counting before use makes the first report 1, because 0 marks a message on its own. The
    // counter is a plain static shared by all calls, so they must come from one thread.
    const int reportNumber = ++lastReport;
    QStringList refused;
    for (const QString& recipient : recipients) {
        const QString to = recipient.trimmed();
        if (to.isEmpty())
            continue;
        if (!IsSafeMailAddress(to)) {
            refused.append(to);
            LogEmailFailure(folder, to, QStringLiteral("refused: the address holds a blank or a line break"),
                            clock);
            // One refused address does not hold back the report for the remaining recipients.
            continue;
        }
        mail.send({to, QString::fromLatin1(EmailSubject), text, reportNumber});
    }
    return refused;
}

// The clock is read again here, so this stamp can be later than that of the report entry it
// belongs to.
void LogEmailFailure(const QString& folder, const QString& to, const QString& why, const Clock& clock) {
    const QDateTime at = clock.now();
    AppendEmailLog(folder, {clock.shortDate(at) + u' ' + clock.longTime(at) +
                            QStringLiteral(" NOT SENT to ") + to + QStringLiteral(": ") + why});
}

} // namespace halvex
