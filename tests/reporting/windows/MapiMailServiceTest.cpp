// SPDX-License-Identifier: GPL-3.0-or-later
// The Simple MAPI mail service against the mapi32.dll stand-in built with these tests (MapiDouble.cpp).
// Run with WINEDLLOVERRIDES=mapi32=n under Wine, or Wine's own mapi32 is loaded instead of the stand-in.
#include "reporting/MapiMailService.h"
#include "CoreApplication.h"
#include "FakeMailService.h"
#include "reporting/EmailReport.h"
#include "reporting/SendmailService.h"
#include "support/Clock.h"
#include "support/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <windows.h>

namespace halvex {
namespace {

// One MAPISendMail(W) call as the stand-in recorded it.
struct MapiCall {
    QString kind; // "W" or "A"
    QString flags, ui, thread;
    int recipientClass = 0;
    QString name, address, subject, body;
};

QByteArray Unescaped(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return out;
}

std::vector<MapiCall> RecordedCalls(const QString& path) {
    QFile file(path);
    std::vector<MapiCall> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        const QByteArray field = line.left(blank);
        const QByteArray raw = Unescaped(line.mid(blank + 1));
        // The wide call hands over UTF-16, recorded as UTF-8; the narrow one the bytes it was given.
        const auto text = [&] {
            return calls.back().kind == u"W" ? QString::fromUtf8(raw) : DecodeWindows1252(raw);
        };
        if (field == "call") {
            const QList<QByteArray> parts = raw.split(' ');
            MapiCall call;
            call.kind = QString::fromLatin1(parts.value(0));
            call.flags = QString::fromLatin1(parts.value(1));
            call.ui = QString::fromLatin1(parts.value(2));
            call.thread = QString::fromLatin1(parts.value(3)).section(u'=', 1);
            calls.push_back(call);
        } else if (calls.empty()) {
            continue;
        } else if (field == "to") {
            calls.back().recipientClass = raw.left(raw.indexOf(' ')).toInt();
            const QByteArray name = raw.mid(raw.indexOf(' ') + 1);
            calls.back().name = calls.back().kind == u"W" ? QString::fromUtf8(name) : DecodeWindows1252(name);
        } else if (field == "address") {
            calls.back().address = text();
        } else if (field == "subject") {
            calls.back().subject = text();
        } else if (field == "body") {
            calls.back().body = text();
        }
    }
    return calls;
}

// What the sendmail program is given for a message: its recipient, subject and body, read back from the
// text SendmailService writes on the program's standard input.
struct Delivered {
    QString to, subject, body;
    bool operator==(const Delivered&) const = default;
};

void PrintTo(const Delivered& d, std::ostream* os) {
    *os << "{" << d.to.toStdString() << " | " << d.subject.toStdString() << " | "
        << d.body.toHtmlEscaped().replace("\r\n", "<CRLF>").toStdString() << "}";
}

Delivered AsSendmailGetsIt(const MailMessage& m) {
    const QString text = QString::fromUtf8(
        SendmailService::Compose(m, QDateTime(QDate(2026, 12, 22), QTime(13, 45, 7), QTimeZone::utc())));
    const qsizetype end = text.indexOf(QStringLiteral("\r\n\r\n"));
    Delivered d;
    for (const QString& header : text.left(end).split(QStringLiteral("\r\n"))) {
        if (header.startsWith(QStringLiteral("To: ")))
            d.to = header.mid(4);
        else if (header.startsWith(QStringLiteral("Subject: ")))
            d.subject = header.mid(9);
    }
    d.body = text.mid(end + 4);
    return d;
}

void PumpUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class MapiMail : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureCoreApplication(); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        record = dir.filePath(QStringLiteral("mapi-calls.txt"));
        SetEnvironmentVariableW(L"HALVEX_MAPI_RECORD",
                                QDir::toNativeSeparators(record).toStdWString().c_str());
    }
    void TearDown() override { SetEnvironmentVariableW(L"HALVEX_MAPI_RECORD", nullptr); }

    // The mapi32.dll the service loaded must be the stand-in, not the system's.
    static void ExpectTheStandIn(const wchar_t* module) {
        const HMODULE loaded = GetModuleHandleW(module);
        ASSERT_NE(loaded, nullptr) << "the mail service has not loaded a mapi32.dll";
        EXPECT_NE(GetProcAddress(loaded, "HalvexMapiDouble"), nullptr)
            << "the system's mapi32.dll was loaded instead of the test's (under Wine: "
               "WINEDLLOVERRIDES=mapi32=n)";
    }

    QTemporaryDir dir;
    QString record;
    FixedClock clock{QDateTime(QDate(2026, 12, 22), QTime(13, 45, 7)), QStringLiteral("22.12.2026"),
                     QStringLiteral("13:45:07")};
};

// Every report reaches the mail program as the sendmail program gets it on Linux: one message per
// recipient, in the same order, with the same address, subject and body, sent without a dialog and
// never on the window's thread.
TEST_F(MapiMail, SendsEachReportAsSendmailDoes) {
    WriteTextLines(dir.filePath(QStringLiteral("EmailHeader.txt")), {QStringLiteral("Clinic report")});
    WriteTextLines(dir.filePath(QStringLiteral("EmailFooter.txt")),
                   {QStringLiteral("-- "), QStringLiteral("Halvex")});
    const EmailReport reports[] = {
        {{QStringLiteral("Channel 1 started"), QStringLiteral("Calibration 1 kHz")},
         QStringLiteral("ann@example.org")},
        // Blanks around the pieces, a piece without "@", three recipients.
        {{QStringLiteral("Channel 12 done")},
         QStringLiteral(" bob@example.org ,nobody, cy@example.net,dee@example.com")},
        // Text beyond ASCII, in Windows-1252 and outside it.
        {{QStringLiteral("Grüße – 5 € Ω"), QStringLiteral("\"quoted\"")}, QStringLiteral("eve@example.org")},
    };

    test::FakeMailService handedOver;
    std::vector<Delivered> expected;
    MapiMailService mapi;
    for (const EmailReport& report : reports) {
        const size_t before = handedOver.sent.size();
        EXPECT_TRUE(SendEmailReport(dir.path(), report, handedOver, clock).isEmpty());
        for (size_t i = before; i < handedOver.sent.size(); ++i)
            expected.push_back(AsSendmailGetsIt(handedOver.sent[i]));
        EXPECT_TRUE(SendEmailReport(dir.path(), report, mapi, clock).isEmpty());
    }
    PumpUntil([&] { return mapi.pending() == 0; });
    ASSERT_EQ(mapi.pending(), 0);
    ExpectTheStandIn(L"mapi32.dll");

    const std::vector<MapiCall> calls = RecordedCalls(record);
    std::vector<Delivered> sent;
    const QString windowThread = QString::number(GetCurrentThreadId());
    for (const MapiCall& call : calls) {
        sent.push_back({call.name, call.subject, call.body});
        EXPECT_EQ(call.kind, "W");
        EXPECT_EQ(call.flags, "flags=0") << "no dialog, no logon prompt";
        EXPECT_EQ(call.recipientClass, 1) << "MAPI_TO";
        EXPECT_EQ(call.address, "SMTP:" + call.name);
        EXPECT_NE(call.thread, windowThread);
    }
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(sent, expected);
}

// A message the mail program refuses is logged in Email.log with MAPI's error code, the others of the
// report still go out, and the report is told once with every recipient it did not reach.
TEST_F(MapiMail, RefusalIsLoggedWithTheErrorCodeAndToldOnce) {
    MapiMailService mapi;
    QStringList failures;
    QList<QList<MailFailure>> reports;
    mapi.setFailureHandler([&](const QString& to, const QString& why) {
        failures.append(to);
        LogEmailFailure(dir.path(), to, why, clock);
    });
    mapi.setReportFailureHandler([&](const QList<MailFailure>& failed) { reports.append(failed); });

    const EmailReport report{{QStringLiteral("Channel 3 done")},
                             QStringLiteral("refused@example.org, ann@example.org, refuse-too@example.org")};
    EXPECT_TRUE(SendEmailReport(dir.path(), report, mapi, clock).isEmpty());
    PumpUntil([&] { return mapi.pending() == 0; });
    ExpectTheStandIn(L"mapi32.dll");

    EXPECT_EQ(RecordedCalls(record).size(), 3u);
    EXPECT_EQ(failures, QStringList({"refused@example.org", "refuse-too@example.org"}));
    ASSERT_EQ(reports.size(), 1);
    ASSERT_EQ(reports[0].size(), 2);
    EXPECT_EQ(reports[0][0].to, "refused@example.org");
    EXPECT_TRUE(reports[0][0].why.contains("MAPI error 14")) << reports[0][0].why.toStdString();

    const TextFileContent log = ReadTextLines(dir.filePath(QStringLiteral("Email.log")));
    EXPECT_TRUE(log.lines.filter("NOT SENT to refused@example.org").value(0).contains("MAPI error 14"))
        << log.lines.join('\n').toStdString();
    EXPECT_EQ(log.lines.filter("NOT SENT").size(), 2);
}

// A mail program that keeps its caller waiting holds up neither the window nor the program's end: a
// message given up on is not reported when its answer comes at last, and that late answer is not taken
// for the next message's.
TEST_F(MapiMail, AMessageGivenUpOnStaysSilentAndTheServiceEndsWithoutWaiting) {
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, L"HalvexMapiDoubleRelease");
    ASSERT_NE(release, nullptr);
    QStringList failed;
    QList<QList<MailFailure>> reports;
    {
        MapiMailService mapi;
        mapi.setFailureHandler([&](const QString& to, const QString&) { failed.append(to); });
        mapi.setReportFailureHandler([&](const QList<MailFailure>& f) { reports.append(f); });
        const auto message = [](const char* to, int report) {
            return MailMessage{QString::fromLatin1(to), QStringLiteral("Remote Treatment Report"),
                               QStringLiteral("text\r\n"), report};
        };
        // The report's first message is refused, its second keeps the mail program busy.
        mapi.send(message("refused@example.org", 1));
        mapi.send(message("hold@example.org", 1));
        PumpUntil([&] { return RecordedCalls(record).size() == 2; });
        ExpectTheStandIn(L"mapi32.dll");
        EXPECT_EQ(mapi.pending(), 1);
        const std::vector<MailMessage> left = mapi.abandon();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].to, "hold@example.org");
        EXPECT_EQ(mapi.pending(), 0);

        // The next report is told on its own, without the one given up on.
        mapi.send(message("ann@example.org", 2));
        mapi.send(message("refuse-too@example.org", 2));
        SetEvent(release);
        PumpUntil([&] { return mapi.pending() == 0; });
        EXPECT_EQ(mapi.pending(), 0);
        EXPECT_EQ(RecordedCalls(record).size(), 4u);
        EXPECT_EQ(failed, QStringList({"refused@example.org", "refuse-too@example.org"}));
        ASSERT_EQ(reports.size(), 1);
        ASSERT_EQ(reports[0].size(), 1);
        EXPECT_EQ(reports[0][0].to, "refuse-too@example.org");
    }
    ResetEvent(release);
    QElapsedTimer ending;
    {
        MapiMailService mapi;
        mapi.send({QStringLiteral("hold@example.org"), QStringLiteral("Remote Treatment Report"),
                   QStringLiteral("3\r\n"), 0});
        PumpUntil([&] { return RecordedCalls(record).size() == 5; });
        ending.start();
    }
    // Waiting for the call would have taken the stand-in's two minutes.
    EXPECT_LT(ending.elapsed(), 60000);
    SetEvent(release);
    CloseHandle(release);
}

// Without MAPISendMailW the message goes through MAPISendMail in Windows-1252; without any Simple MAPI
// module at all every message fails, saying so.
TEST_F(MapiMail, FallsBackToTheNarrowCallAndFailsWithoutAModule) {
    const QString ansiOnly = QCoreApplication::applicationDirPath() + QStringLiteral("/mapi32-ansi.dll");
    {
        MapiMailService mapi(ansiOnly);
        mapi.send({QStringLiteral("ann@example.org"), QStringLiteral("Remote Treatment Report"),
                   QStringLiteral("Grüße – 5 € Ω\r\n"), 0});
        PumpUntil([&] { return mapi.pending() == 0; });
        ExpectTheStandIn(L"mapi32-ansi.dll");
    }
    const std::vector<MapiCall> calls = RecordedCalls(record);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "A");
    EXPECT_EQ(calls[0].address, "SMTP:ann@example.org");
    EXPECT_EQ(calls[0].body, QStringLiteral("Grüße – 5 € ?\r\n"));

    MapiMailService missing(QStringLiteral("no-such-mapi.dll"));
    QString why;
    missing.setFailureHandler([&](const QString&, const QString& w) { why = w; });
    missing.send({QStringLiteral("ann@example.org"), QStringLiteral("Remote Treatment Report"),
                  QStringLiteral("x\r\n"), 0});
    PumpUntil([&] { return missing.pending() == 0; });
    EXPECT_TRUE(why.contains("could not be loaded")) << why.toStdString();
}

} // namespace
} // namespace halvex
