// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reporting/MailService.h"
#include "support/Clock.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace halvex {

constexpr const char* EmailSubject = "Remote Treatment Report";

// The recipients of the e-mail field: split at every comma, blanks trimmed, only pieces holding "@".
QStringList EmailRecipients(const QString& emailField);

// The whole message text: the lines of EmailHeader.txt and a blank line, the body lines, then a blank
// line and the lines of EmailFooter.txt (the frame files are optional). Every line ends with CR LF.
QString ComposeEmailText(const QString& folder, const QStringList& body,
                         const std::function<void()>& letEventsRun = {});

struct EmailReport {
    QStringList body;   // EmailBody
    QString emailField; // Text13, as typed
};

// Sends a report to every recipient of the e-mail field, one message each, after appending it to
// Email.log. Nothing happens when the body or the e-mail field is empty. Addresses the mail program
// must not see (line breaks, blanks) are refused: the refusal is logged and returned.
// Returns the recipients refused before reaching the mail service.
QStringList SendEmailReport(const QString& folder, const EmailReport& report, MailService& mail,
                            const Clock& clock, const std::function<void()>& letEventsRun = {});

// Appends a line about a message that could not be delivered to Email.log.
void LogEmailFailure(const QString& folder, const QString& to, const QString& why, const Clock& clock);

} // namespace halvex
