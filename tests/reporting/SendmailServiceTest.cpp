// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporting/SendmailService.h"
#include "CoreApplication.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace halvex {
namespace {

int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, so the system picks a free one, and getsockname below reads back
    // which.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    // The socket must be closed before the number is used, since the sink binds the same port
    // itself.
    close(s);
    return ntohs(a.sin_port);
}

// Tries a real connection and drops it at once without speaking SMTP. Success means that something
// accepts connections on the port.
bool Listening(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// Does not say whether it ended by success or by timeout, so callers check their condition again
// afterwards. A condition that already holds returns without running the event loop.
void PumpUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class Sendmail : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureCoreApplication(); }
    QTemporaryDir dir;

    // Makes an executable shell script in the test's folder and returns its path, to be used as
    // the mail program.
    QString Script(const char* name, const char* body) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + body + "\n");
        // Closing writes out the buffered text, so it has to come before anything runs the script.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
};

// Sets the process's time zone (and the default locale) for one scope, as the operator's system would.
class ZoneAndLocale {
public:
    // Both members take their values before TZ is overwritten. An unset TZ and an empty one both
    // read as an empty array, so hadZone_ keeps them apart for the destructor.
    ZoneAndLocale(const char* zone, const QLocale& locale)
        : oldZone_(qgetenv("TZ")), hadZone_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        // Makes the C library take up the new TZ now instead of at some later time call.
        tzset();
        QLocale::setDefault(locale);
    }
    ~ZoneAndLocale() {
        if (hadZone_)
            qputenv("TZ", oldZone_);
        else
            qunsetenv("TZ");
        tzset();
        // The default locale goes back to C, not to whatever was set before the scope.
        QLocale::setDefault(QLocale::c());
    }

private:
    QByteArray oldZone_;
    bool hadZone_;
};

// What a mail reader makes of one message file.
struct ReadMessage {
    QString to;
    // Minutes east of UTC, so zones to the west are negative. It stays 0 when the date could not
    // be read, and so does epoch; problems then holds the reason.
    int offsetMinutes = 0;
    qint64 epoch = 0;
    QString problems; // every defect of the message and of each header, and what is wrong with its date
};

// Reads the messages with Python's own mail package, header by header, as a mail reader would.
std::vector<ReadMessage> ReadWithPythonMail(const QStringList& files) {
    // Prints one line for each file: recipient, offset in minutes, seconds since 1970 and the
    // problems, separated by bars. The default policy turns each header into an object with its
    // own list of defects, which the older policy does not. The day name is compared separately,
    // because a date with a wrong one still parses.
    static const char* script = R"(
import sys, email, email.policy, email.utils
for path in sys.argv[1:]:
    m = email.message_from_bytes(open(path, 'rb').read(), policy=email.policy.default)
    problems = [type(d).__name__ for d in m.defects]
    for name, value in m.items():
        problems += ['%s: %s' % (name, type(d).__name__) for d in value.defects]
    offset, epoch = '', ''
    date = str(m['Date'])
    try:
        when = email.utils.parsedate_to_datetime(date)
        if when.tzinfo is None:
            problems.append('Date: no zone')
        else:
            offset, epoch = int(when.utcoffset().total_seconds() // 60), int(when.timestamp())
        if not date.startswith(when.strftime('%a, ')):
            problems.append('Date: wrong day name')
    except Exception as e:
        problems.append('Date: %r' % e)
    print('%s|%s|%s|%s' % (m['To'], offset, epoch, '; '.join(problems)))
)";
    QProcess python;
    // With -c, argv[0] is the option itself, so the files start at argv[1], where the script
    // begins to read.
    python.start("/usr/bin/python3", QStringList{"-c", script} + files);
    EXPECT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<ReadMessage> read;
    for (const QString& line :
         QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('|');
        // A line that does not split into four parts, for instance because a problem text holds a
        // bar, fails the test but does not stop the reading of the others.
        if (f.size() != 4) {
            ADD_FAILURE() << line.toStdString();
            continue;
        }
        read.push_back({f[0], f[1].toInt(), f[2].toLongLong(), f[3]});
    }
    return read;
}

// The real component: msmtp delivering to a local SMTP sink; the sink keeps what it received. Every
// message must read cleanly in a real mail reader, with the date right at UTC and at zones west and east
// of it (one of them half an hour off the hour), whatever the language of the system.
TEST_F(Sendmail, DeliversOneMessageARecipientThroughMsmtp) {
    const QString msmtp = QStandardPaths::findExecutable("msmtp");
    if (msmtp.isEmpty() || !QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "msmtp or python3 is not installed";
    const int port = FreePort();
    const QString maildir = dir.filePath("maildir");
    QProcess sink;
    // The Mailbox handler stores each message as a file in a maildir. With -n the sink does not
    // try to switch to another user, which would need root.
    sink.start("/usr/bin/python3", {"-m", "aiosmtpd", "-n", "-l", QString("127.0.0.1:%1").arg(port), "-c",
                                    "aiosmtpd.handlers.Mailbox", maildir});
    ASSERT_TRUE(sink.waitForStarted());
    // A started process is not yet a listening one, and Python also starts when the aiosmtpd
    // module is absent. The port is therefore polled, and the test is skipped if it never opens.
    PumpUntil([&] { return Listening(port); }, 10000);
    if (!Listening(port)) {
        sink.kill();
        GTEST_SKIP() << "the SMTP sink (python3-aiosmtpd) did not start: " << sink.readAll().toStdString();
    }

    const QString config = dir.filePath("msmtprc");
    QFile c(config);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(QString("account default\nhost 127.0.0.1\nport %1\nfrom halvex@localhost\nauth off\ntls off\n")
                .arg(port)
                .toLatin1());
    c.close();
    c.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    struct Zone {
        const char* tz;
        int offsetMinutes; // standard time
        QLocale locale;
    };
    // The offsets are -300 minutes for New York and 330 for Kolkata. The German and French locales
    // would show up as a wrong day name or a header defect if the Date header followed the
    // system's language.
    const Zone zones[] = {
        {"UTC", 0, QLocale(QLocale::English, QLocale::UnitedStates)},
        {"America/New_York", -5 * 60, QLocale(QLocale::German, QLocale::Germany)},
        {"Asia/Kolkata", 5 * 60 + 30, QLocale(QLocale::French, QLocale::France)},
    };
    QDir newMail(maildir + "/new");
    // All zones deliver into the same maildir. The names already there are remembered, so each
    // round reads only its own two files.
    QStringList seen;
    for (const Zone& zone : zones) {
        SCOPED_TRACE(zone.tz);
        // Has to live until the messages are sent, since their Date header depends on the zone in
        // force at that time.
        const ZoneAndLocale here(zone.tz, zone.locale);
        // New York keeps summer time as well; the zone database says which one is in force today.
        const int offsetMinutes = QTimeZone(zone.tz).isDaylightTime(QDateTime::currentDateTime())
                                      ? zone.offsetMinutes + 60
                                      : zone.offsetMinutes;
        SendmailService service(msmtp, {"--file=" + config});
        QStringList failures;
        service.setFailureHandler(
            [&](const QString& to, const QString& why) { failures << to + ": " + why; });
        const QString body = " about\r\n\r\nYour treatment program has resumed.\r\n";
        const qint64 sentAt = QDateTime::currentSecsSinceEpoch();
        service.send({"ann@example.org", "Remote Treatment Report", body});
        service.send({"bo@example.org", "Remote Treatment Report", body});
        PumpUntil([&] { return service.pending() == 0; }, 20000);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

        // The service counts its mail programs, while the files are made by the sink, so their
        // arrival is awaited separately: two more than were seen before.
        PumpUntil([&] { return newMail.entryList(QDir::Files).size() >= seen.size() + 2; }, 5000);
        QStringList files;
        for (const QString& name : newMail.entryList(QDir::Files))
            if (!seen.contains(name))
                files << newMail.filePath(name);
        seen = newMail.entryList(QDir::Files);
        ASSERT_EQ(files.size(), 2);

        QStringList to;
        for (const ReadMessage& m : ReadWithPythonMail(files)) {
            to << m.to;
            EXPECT_TRUE(m.problems.isEmpty()) << m.to.toStdString() << ": " << m.problems.toStdString();
            EXPECT_EQ(m.offsetMinutes, offsetMinutes);
            // One minute of tolerance covers the time between taking sentAt and writing the date,
            // and the fraction of a second the header cannot hold.
            EXPECT_NEAR(double(m.epoch), double(sentAt), 60.0);
        }
        // The order of file names in the maildir need not be the order of sending, so the
        // recipients are sorted before they are compared.
        to.sort();
        EXPECT_EQ(to, QStringList({"ann@example.org", "bo@example.org"}));
        for (const QString& file : files) {
            QFile m(file);
            ASSERT_TRUE(m.open(QIODevice::ReadOnly));
            const QByteArray message = m.readAll();
            EXPECT_TRUE(message.contains("Subject: Remote Treatment Report"));
            // The first empty line ends the headers, and the body starts two bytes further on.
            // Line ends are then brought to LF, so the comparison does not depend on how the
            // body's were stored.
            const qsizetype bodyAt = message.indexOf("\n\n");
            ASSERT_GE(bodyAt, 0);
            QByteArray received = message.mid(bodyAt + 2);
            received.replace("\r\n", "\n");
            EXPECT_EQ(received, QByteArray(" about\n\nYour treatment program has resumed.\n"));
        }
    }
    // Ends the sink before its maildir is removed with the folder. When an ASSERT leaves the test
    // early, the destructor of QProcess kills it instead.
    sink.kill();
    sink.waitForFinished();
}

TEST_F(Sendmail, ReportsFailuresWithoutHoldingUpItsCaller) {
    struct Case {
        const char* name;
        const char* script;
        const char* why;
    };
    // The first script reads the whole message before it fails, so the failure comes from its exit
    // status and its error text. In the second, exec replaces the shell with sleep, so killing the
    // process ends sleep itself and leaves no child behind.
    const Case cases[] = {
        {"fails", "cat >/dev/null; echo refused >&2; exit 75", "status 75: refused"},
        {"hangs", "exec sleep 30", "did not finish in time"},
    };
    for (const Case& c : cases) {
        SendmailService service(Script(c.name, c.script));
        // Far below the 30 seconds of the hanging script, so that case ends through the timeout
        // and well within the 10 seconds allowed for pumping.
        service.setTimeoutMs(500);
        QStringList failures;
        service.setFailureHandler(
            [&](const QString& to, const QString& why) { failures << to + ": " + why; });
        QElapsedTimer t;
        t.start();
        service.send({"ann@example.org", "Remote Treatment Report", "x\r\n"});
        EXPECT_LT(t.elapsed(), 1000) << c.name << ": send() must not wait for the mail program";
        PumpUntil([&] { return service.pending() == 0; }, 10000);
        ASSERT_EQ(failures.size(), 1) << c.name;
        EXPECT_TRUE(failures[0].contains(c.why)) << failures[0].toStdString();
    }

    // Both messages fail, but for different reasons: the second is reported for the blank in its
    // address, although the program is missing for it too.
    SendmailService missing(dir.filePath("no-such-program"));
    QStringList failures;
    missing.setFailureHandler([&](const QString&, const QString& why) { failures << why; });
    missing.send({"ann@example.org", "s", "x"});
    missing.send({"bad address@example.org", "s", "x"});
    PumpUntil([&] { return missing.pending() == 0; }, 5000);
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].contains("could not be started"));
    EXPECT_TRUE(failures[1].contains("blank"));
}

// A report goes to each recipient in a message of its own; when they cannot be delivered, the report is
// told once with all of them, and the next report on its own.
TEST_F(Sendmail, TellsAFailedReportOnceWithAllItsRecipients) {
    SendmailService service(dir.filePath("no-such-program"));
    QList<QStringList> told;
    int perMessage = 0;
    // The handler for single messages is still called when one for whole reports is set: 3 + 1 + 2
    // messages give 6 calls.
    service.setFailureHandler([&](const QString&, const QString&) { ++perMessage; });
    service.setReportFailureHandler([&](const QList<MailFailure>& failed) {
        QStringList to;
        for (const MailFailure& f : failed)
            to << f.to;
        told << to;
    });
    // The last value is the report number. The three messages with 7 are told together and the one
    // with 8 alone. The two with 0 share no report, so each is told by itself, which makes four
    // lists.
    service.send({"ann@example.org", "s", "x", 7});
    service.send({"bo@example.org", "s", "x", 7});
    service.send({"cy@example.org", "s", "x", 7});
    service.send({"dee@example.org", "s", "x", 8});
    service.send({"eve@example.org", "s", "x", 0});
    service.send({"fay@example.org", "s", "x", 0});
    PumpUntil([&] { return service.pending() == 0; }, 5000);
    EXPECT_EQ(perMessage, 6);
    EXPECT_EQ(told, (QList<QStringList>{{"ann@example.org", "bo@example.org", "cy@example.org"},
                                        {"dee@example.org"},
                                        {"eve@example.org"},
                                        {"fay@example.org"}}));
}

// The simulated bank's stand-in, put first on the PATH as sendmail, is the program found, and it keeps
// every message in a file of its own.
TEST_F(Sendmail, TheStandInOnThePathKeepsEachMessageInItsMailFolder) {
    QDir(dir.path()).mkpath("bin");
    // The link must be named sendmail, because that is the name the search looks for.
    ASSERT_TRUE(QFile::link(QStringLiteral(HALVEX_DEMO_SENDMAIL), dir.filePath("bin/sendmail")));
    const QByteArray oldPath = qgetenv("PATH");
    // The test's folder goes in front so that its sendmail wins, and the old entries stay behind
    // it so that other programs are still found.
    qputenv("PATH", dir.filePath("bin").toLocal8Bit() + ":" + oldPath);
    qputenv("HALVEX_DEMO_MAIL", dir.filePath("mail").toLocal8Bit());
    // From here until the environment is restored the checks are EXPECT, not ASSERT: an early
    // return would leave the changed PATH to the tests that follow.
    EXPECT_EQ(SendmailService::FindSendmailProgram(), dir.filePath("bin/sendmail"));
    {
        // Built without a program path, so it depends on the PATH set above.
        SendmailService service;
        bool failed = false;
        service.setFailureHandler([&](const QString&, const QString&) { failed = true; });
        service.send({"ann@example.org", "Remote Treatment Report", "paused\r\n", 1});
        service.send({"bo@example.org", "Remote Treatment Report", "paused\r\n", 1});
        PumpUntil([&] { return service.pending() == 0; }, 10000);
        EXPECT_FALSE(failed);
    }
    qputenv("PATH", oldPath);
    qunsetenv("HALVEX_DEMO_MAIL");
    const QStringList kept = QDir(dir.filePath("mail")).entryList({"*.eml"}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2) << kept.join(", ").toStdString();
    QStringList to;
    for (const QString& name : kept) {
        QFile f(dir.filePath("mail/" + name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray message = f.readAll();
        EXPECT_TRUE(message.endsWith("\r\n\r\npaused\r\n")) << message.toStdString();
        to << QString::fromLatin1(message.left(message.indexOf("\r\n")));
        EXPECT_TRUE(name.endsWith(to.last().mid(4) + ".eml")) << name.toStdString();
    }
    to.sort();
    EXPECT_EQ(to, (QStringList{"To: ann@example.org", "To: bo@example.org"}));
}

TEST_F(Sendmail, HandsTheMessageOnStandardInputWithTheAddressOnlyInItsHeader) {
    const QString captured = dir.filePath("captured");
    const QString args = dir.filePath("args");
    // The script writes each of its arguments on a line of its own into one file and its standard
    // input into the other. arg() fills in only %1 and %2, so %s is left for printf.
    SendmailService service(Script(
        "capture",
        QString("printf '%s\\n' \"$@\" > '%1'; cat > '%2'").arg(args, captured).toLatin1().constData()));
    bool failed = false;
    service.setFailureHandler([&](const QString&, const QString&) { failed = true; });
    service.send({"ann@example.org", "Remote Treatment Report", "line one\r\nline two\r\n"});
    PumpUntil([&] { return service.pending() == 0; }, 10000);
    EXPECT_FALSE(failed);
    QFile a(args), m(captured);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    // These two are the only arguments, so the address is not on the command line. With -t
    // sendmail takes the recipients from the headers, and with -i a line holding a single dot does
    // not end the message.
    EXPECT_EQ(a.readAll(), "-i\n-t\n");
    const QByteArray message = m.readAll();
    // The date changes with each run, so the message is checked in three parts around it: the
    // start up to the Date header, the MIME headers, and the body after the empty line.
    EXPECT_TRUE(message.startsWith("To: ann@example.org\r\nSubject: Remote Treatment Report\r\nDate: "));
    EXPECT_TRUE(message.contains("\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"));
    EXPECT_TRUE(message.endsWith("\r\n\r\nline one\r\nline two\r\n"));
}

} // namespace
} // namespace halvex
