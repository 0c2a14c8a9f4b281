// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeMailService.h"

#include "reporting/EmailReport.h"
#include "support/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace halvex::test {
namespace {

// Checks the way of a report from its body lines and recipient field to one mail per accepted
// address and an entry in Email.log. FakeMailService keeps the messages in its sent list, a
// temporary folder holds the log and the header and footer files, and this fixed clock makes the
// stamp in the log predictable. SendEmailReport returns the addresses it refused, so an empty list
// means that none was turned down. The splitting, the address checks, the text and the date are
// also tested on their own.
const FixedClock kClock({}, "22/12/2026", "13:45:07");

// A file that cannot be opened reads as empty, so a test for a missing file has to ask
// QFile::exists.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Qt takes a plain function as message handler, which cannot capture a test's list, so the list is
// reached through this pointer. While it is null nothing is kept.
QStringList* LoggedReportingLines = nullptr;

// The category can be null, so it is tested before the comparison. Messages of other categories
// are dropped, not passed on to the handler that was installed before.
void KeepReportingLog(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (LoggedReportingLines && context.category && QByteArray(context.category) == "halvex.reporting")
        LoggedReportingLines->append(text);
}

// Email.log only records: when it cannot be written the report still goes, and the loss is logged.
TEST(EmailReport, AnEmailLogThatCannotBeWrittenIsLoggedAndTheReportGoes) {
    QTemporaryDir dir;
    // A folder in the log's place makes opening it for writing fail, even for root, whom file
    // permissions would not stop.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Email.log"));
    FakeMailService mail;
    QStringList logged;
    LoggedReportingLines = &logged;
    const QtMessageHandler before = qInstallMessageHandler(KeepReportingLog);
    const QStringList refused =
        SendEmailReport(dir.path(), {{"Body"}, "ann@example.org, bad @example.org"}, mail, kClock);
    // The old handler comes back before the checks, since a failing ASSERT returns from the test
    // and would leave the pointer aimed at a list that is gone.
    qInstallMessageHandler(before);
    LoggedReportingLines = nullptr;

    EXPECT_EQ(refused, QStringList{"bad @example.org"});
    EXPECT_EQ(mail.sent.size(), 1u);
    ASSERT_EQ(logged.size(), 2); // the report and the refused address
    for (const QString& line : logged)
        EXPECT_TRUE(line.contains("Email.log could not be written")) << line.toStdString();
}

TEST(EmailReport, SplitsRecipientsAtCommasOnly) {
    struct Case {
        const char* field;
        QStringList recipients;
    };
    const Case cases[] = {
        {"ann@example.org", {"ann@example.org"}},
        {" ann@example.org , bo@example.org", {"ann@example.org", "bo@example.org"}},
        {"ann@example.org; bo@example.org", {"ann@example.org; bo@example.org"}},
        {"no address here, nor here", {}},
        {"ann@example.org,,x", {"ann@example.org"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EmailRecipients(QString::fromLatin1(c.field)), c.recipients) << c.field;
}

TEST(EmailReport, SendsOneMessageARecipientAndLogsTheReport) {
    QTemporaryDir dir;
    FakeMailService mail;
    const EmailReport report{{" about", "", "Your treatment program has been paused."},
                             "ann@example.org, bo@example.org"};
    EXPECT_TRUE(SendEmailReport(dir.path(), report, mail, kClock).isEmpty());
    const QString text = " about\r\n\r\nYour treatment program has been paused.\r\n";
    ASSERT_EQ(mail.sent.size(), 2u);
    EXPECT_EQ(mail.sent[0].to, "ann@example.org");
    EXPECT_EQ(mail.sent[1].to, "bo@example.org");
    EXPECT_EQ(mail.sent[0].subject, "Remote Treatment Report");
    EXPECT_EQ(mail.sent[0].body, text);
    // An entry is the stamp with the recipient field as it was given, the text of the mail, and an
    // empty line that parts it from the next entry.
    EXPECT_EQ(ReadBytes(dir.filePath("Email.log")),
              QByteArray("22/12/2026 13:45:07 ann@example.org, bo@example.org\r\n") + text.toLatin1() +
                  "\r\n");
    // The two messages are one report, told as one when they fail; the next report is another.
    EXPECT_NE(mail.sent[0].report, 0);
    EXPECT_EQ(mail.sent[1].report, mail.sent[0].report);
    EXPECT_TRUE(SendEmailReport(dir.path(), report, mail, kClock).isEmpty());
    ASSERT_EQ(mail.sent.size(), 4u);
    EXPECT_EQ(mail.sent[3].report, mail.sent[2].report);
    EXPECT_NE(mail.sent[2].report, mail.sent[0].report);
}

TEST(EmailReport, FramesTheBodyWithTheHeaderAndFooterFiles) {
    QTemporaryDir dir;
    ASSERT_EQ(WriteTextLines(dir.filePath("emailheader.txt"), {"Dear client,"}), FileError::None);
    ASSERT_EQ(WriteTextLines(dir.filePath("EmailFooter.txt"), {"Regards", "The practice"}), FileError::None);
    int pumped = 0;
    // An empty line is put between header and body and between body and footer, but none at the
    // end.
    EXPECT_EQ(ComposeEmailText(dir.path(), {"body"}, [&] { ++pumped; }),
              "Dear client,\r\n\r\nbody\r\n\r\nRegards\r\nThe practice\r\n");
    // The callback runs once for the whole text, not once for each file or line.
    EXPECT_EQ(pumped, 1);
}

TEST(EmailReport, SendsNothingWithoutBodyOrAddressButLogsAFieldWithoutAt) {
    QTemporaryDir dir;
    FakeMailService mail;
    SendEmailReport(dir.path(), {{}, "ann@example.org"}, mail, kClock);
    SendEmailReport(dir.path(), {{"x"}, ""}, mail, kClock);
    // An empty body or an empty field ends the call before anything is logged, so the entry read
    // below is the first in the file.
    EXPECT_FALSE(QFile::exists(dir.filePath("Email.log")));
    SendEmailReport(dir.path(), {{"x"}, "nobody"}, mail, kClock);
    EXPECT_TRUE(mail.sent.empty());
    EXPECT_EQ(ReadBytes(dir.filePath("Email.log")), "22/12/2026 13:45:07 nobody\r\nx\r\n\r\n");
}

TEST(EmailReport, RefusesAddressesThatCouldInjectHeaders) {
    QTemporaryDir dir;
    FakeMailService mail;
    // The field is split at commas, so the line break and what follows it stay in the first piece,
    // which is refused whole. Trimming does not reach the blank inside "bo @example.org".
    const QStringList refused = SendEmailReport(
        dir.path(), {{"x"}, "ann@example.org\nBcc: all@example.org, bo @example.org, ok@example.org"}, mail,
        kClock);
    EXPECT_EQ(refused, QStringList({"ann@example.org\nBcc: all@example.org", "bo @example.org"}));
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].to, "ok@example.org");
    EXPECT_TRUE(ReadBytes(dir.filePath("Email.log")).contains("NOT SENT to bo @example.org"));
    // The length is given because the text would otherwise end at the zero character and be tested
    // as "a@b".
    EXPECT_FALSE(IsSafeMailAddress(QString::fromUtf8("a@b\0c", 5)));
    EXPECT_FALSE(IsSafeMailAddress("a@b\tc"));
    EXPECT_TRUE(IsSafeMailAddress("a.b+c@example.org"));
    // The mail programs take the subject as a header line too.
    const std::pair<MailMessage, bool> messages[] = {
        {{"ok@example.org", "Remote Treatment Report", "x"}, true},
        {{"ok@example.org", "Report\nBcc: all@example.org", "x"}, false},
        {{"ok@example.org", "Report\rBcc: all@example.org", "x"}, false},
        {{"bo @example.org", "Report", "x"}, false},
    };
    for (const auto& [message, safe] : messages)
        EXPECT_EQ(IsSafeMailMessage(message), safe) << message.subject.toStdString();
}

// The Date header names the moment of sending to the second, in the zone it was sent in.
TEST(EmailReport, TheDateHeaderHoldsTheSecondAndTheZone) {
    struct Case {
        QDateTime at;
        const char* header;
    };
    const QDate day(2026, 12, 22);
    // The offsets are in seconds: 5 * 3600 + 1800 is +0530. One second past midnight there is
    // still Saturday in UTC, so a header built from UTC would name the wrong day.
    const Case cases[] = {
        {QDateTime(day, QTime(13, 45, 7), QTimeZone::utc()), "Tue, 22 Dec 2026 13:45:07 +0000"},
        {QDateTime(day, QTime(8, 45, 59), QTimeZone(-5 * 3600)), "Tue, 22 Dec 2026 08:45:59 -0500"},
        {QDateTime(QDate(2027, 1, 3), QTime(0, 0, 1), QTimeZone(5 * 3600 + 1800)),
         "Sun, 03 Jan 2027 00:00:01 +0530"},
    };
    // Day and month names stay English under another language.
    const QLocale before;
    // The default locale is shared by the whole process, so it is put back below for the tests
    // that follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases)
        EXPECT_EQ(MailDate(c.at), QString::fromLatin1(c.header));
    QLocale::setDefault(before);
}

} // namespace
} // namespace halvex::test
