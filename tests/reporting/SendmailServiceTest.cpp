#include "reporting/SendmailService.h"
#include "CoreApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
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
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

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

    QString Script(const char* name, const char* body) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + body + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
};

// The real component: msmtp delivering to a local SMTP sink; the sink keeps what it received.
TEST_F(Sendmail, DeliversOneMessageARecipientThroughMsmtp) {
    const QString msmtp = QStandardPaths::findExecutable("msmtp");
    if (msmtp.isEmpty() || !QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "msmtp or python3 is not installed";
    const int port = FreePort();
    const QString maildir = dir.filePath("maildir");
    QProcess sink;
    sink.start("/usr/bin/python3", {"-m", "aiosmtpd", "-n", "-l", QString("127.0.0.1:%1").arg(port), "-c",
                                    "aiosmtpd.handlers.Mailbox", maildir});
    ASSERT_TRUE(sink.waitForStarted());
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

    SendmailService service(msmtp, {"--file=" + config});
    QStringList failures;
    service.setFailureHandler([&](const QString& to, const QString& why) { failures << to + ": " + why; });
    const QString body = " about\r\n\r\nYour treatment program has resumed.\r\n";
    service.send({"ann@example.org", "Remote Treatment Report", body});
    service.send({"bo@example.org", "Remote Treatment Report", body});
    PumpUntil([&] { return service.pending() == 0; }, 20000);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    QDir newMail(maildir + "/new");
    PumpUntil([&] { return newMail.entryList(QDir::Files).size() >= 2; }, 5000);
    const QStringList files = newMail.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    QStringList to;
    for (const QString& name : files) {
        QFile m(newMail.filePath(name));
        ASSERT_TRUE(m.open(QIODevice::ReadOnly));
        const QByteArray message = m.readAll();
        EXPECT_TRUE(message.contains("Subject: Remote Treatment Report"));
        const qsizetype bodyAt = message.indexOf("\n\n");
        ASSERT_GE(bodyAt, 0);
        QByteArray received = message.mid(bodyAt + 2);
        received.replace("\r\n", "\n");
        EXPECT_EQ(received, QByteArray(" about\n\nYour treatment program has resumed.\n"));
        for (const char* who : {"ann@example.org", "bo@example.org"})
            if (message.contains(QByteArray("To: ") + who))
                to << who;
    }
    to.sort();
    EXPECT_EQ(to, QStringList({"ann@example.org", "bo@example.org"}));
    sink.kill();
    sink.waitForFinished();
}

TEST_F(Sendmail, ReportsFailuresWithoutHoldingUpItsCaller) {
    struct Case {
        const char* name;
        const char* script;
        const char* why;
    };
    const Case cases[] = {
        {"fails", "cat >/dev/null; echo refused >&2; exit 75", "status 75: refused"},
        {"hangs", "exec sleep 30", "did not finish in time"},
    };
    for (const Case& c : cases) {
        SendmailService service(Script(c.name, c.script));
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

TEST_F(Sendmail, HandsTheMessageOnStandardInputWithTheAddressOnlyInItsHeader) {
    const QString captured = dir.filePath("captured");
    const QString args = dir.filePath("args");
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
    EXPECT_EQ(a.readAll(), "-i\n-t\n");
    const QByteArray message = m.readAll();
    EXPECT_TRUE(message.startsWith("To: ann@example.org\r\nSubject: Remote Treatment Report\r\nDate: "));
    EXPECT_TRUE(message.contains("\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"));
    EXPECT_TRUE(message.endsWith("\r\n\r\nline one\r\nline two\r\n"));
}

} // namespace
} // namespace halvex
