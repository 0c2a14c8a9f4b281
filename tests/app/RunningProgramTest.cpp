// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, started in a working folder of the test's own against the simulated bank, and
// ended in the ways other than Quit that the system has: a signal, or the display going away.
#include "CoreApplication.h"
#include "RunEventsUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace halvex {
namespace {

using test::RunEventsUntil;

constexpr int StartMs = 20000;

// A working folder with the languages, a catalogue, a configuration for two generators and a
// simulated bank of two, and the program's own runtime, home and temporary folders.
class RunningProgram : public ::testing::Test {
protected:
    RunningProgram() {
        test::EnsureCoreApplication();
        QDir root(dir.path());
        for (const char* folder : {"work/Languages", "runtime", "home", "tmp"})
            root.mkpath(folder);
        ::chmod(QFile::encodeName(dir.filePath("runtime")).constData(), 0700);
        const QDir languages(QStringLiteral(HALVEX_LANGUAGES_DIR));
        for (const QString& name : languages.entryList(QDir::Files))
            QFile::copy(languages.filePath(name), work("Languages/" + name));
        Write(work("Frequencies.csv"), "\"Test pair\",KHZ,,\"Two tones\",\"727,787=60\",,,180\r\n");
        Write(work("HalvexConfig.txt"), "\"Text5=2\"\r\n");
        config = Read(work("HalvexConfig.txt"));

        bank.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        StartBank();

        env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_DATA_HOME", dir.filePath("home/.local/share"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
        env.insert("TMPDIR", dir.filePath("tmp"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(work("."));
    }
    ~RunningProgram() override {
        program.kill();
        program.waitForFinished(5000);
        bank.terminate();
        bank.waitForFinished(10000);
    }

    // A bank of two generators, fresh from their start, with a log of its own.
    void StartBank() {
        if (bank.state() != QProcess::NotRunning) {
            bank.terminate();
            bank.waitForFinished(10000);
        }
        QFile::remove(dir.filePath("bank.log"));
        bank.start(QStringLiteral(HALVEX_GENSIM),
                   {"--dir", work("."), "--ports", "1-2", "--log", dir.filePath("bank.log")});
        EXPECT_TRUE(bank.waitForStarted(5000));
        EXPECT_TRUE(RunEventsUntil([&] { return Read(work("SerialPorts.txt")).count("\r\n") == 2; }, 10000));
    }

    QString work(const QString& name) const { return QDir(dir.filePath("work")).filePath(name); }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The lines generator `port` has received so far ("12.345 2 bf000000000" in the bank's log). The
    // bank reads a terminal's line settings when it takes a line in; one it takes in after the program
    // has ended finds them as the port's closing left them, and marks the line "!". The line arrived
    // all the same, so the mark is dropped here.
    QStringList Received(int port) const {
        QStringList lines;
        for (const QByteArray& line : Read(dir.filePath("bank.log")).split('\n')) {
            QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 3 || fields[1].toInt() != port)
                continue;
            if (fields[2] == "!" && fields.size() > 3)
                fields.removeAt(2);
            lines.append(QString::fromLatin1(fields.mid(2).join(' ')));
        }
        return lines;
    }
    bool EachReceived(int count, int ms) const {
        return RunEventsUntil([&] { return Received(1).size() >= count && Received(2).size() >= count; }, ms);
    }

    // Starts the program and waits until start-up's search has set both generators to 0 Hz.
    void Start() {
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(HALVEX_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(5000));
        ASSERT_TRUE(EachReceived(1, StartMs)) << "start-up did not reach the generators";
    }

    // Sends `number` to the program, never to a process group (a pid of 0 once the program has ended).
    void Send(int number) {
        const qint64 pid = program.state() == QProcess::Running ? program.processId() : 0;
        ASSERT_GT(pid, 0) << "the program is not running";
        ::kill(pid_t(pid), number);
    }

    // The program has ended: every generator got 0 Hz once more, and no file was saved.
    void ExpectSilencedAndNothingSaved() {
        EXPECT_TRUE(EachReceived(2, 5000));
        for (int port : {1, 2})
            EXPECT_EQ(Received(port), QStringList({"bf000000000", "bf000000000"})) << "port " << port;
        EXPECT_EQ(Read(work("HalvexConfig.txt")), config);
        EXPECT_FALSE(QFile::exists(work("ChannelData.txt")));
    }

    QTemporaryDir dir;
    QProcess bank;
    QProcess program;
    QProcessEnvironment env;
    QByteArray config;
};

// kill's default, Ctrl+C in the terminal and the terminal closing. The program ends as the signal
// asks, with 128 and the signal's number.
TEST_F(RunningProgram, ATerminationSignalSilencesEveryGeneratorAndSavesNothing) {
    const struct {
        int number;
        const char* name;
    } ends[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& s : ends) {
        SCOPED_TRACE(s.name);
        struct sigaction here {};
        ::sigaction(s.number, nullptr, &here);
        if (here.sa_handler == SIG_IGN) {
            ADD_FAILURE() << "this test runs with " << s.name << " ignored, and so would the program";
            continue;
        }
        StartBank();
        Start();
        Send(s.number);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 128 + s.number);
        ExpectSilencedAndNothingSaved();
    }

    // Started to ignore the terminal's end (nohup), the program goes on when the terminal closes.
    StartBank();
    program.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    Start();
    Send(SIGHUP);
    EXPECT_FALSE(program.waitForFinished(1000));
    EXPECT_EQ(Received(1).size(), 1);
    Send(SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    ExpectSilencedAndNothingSaved();
}

// The X server goes away under the program. The window system then ends it through exit(); the
// generators are silenced on the way out.
TEST_F(RunningProgram, ALostDisplaySilencesEveryGenerator) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb here";
    QProcess display;
    display.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1920x1080x24"});
    ASSERT_TRUE(display.waitForStarted(5000));
    QByteArray number;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            number += display.readAllStandardOutput();
            return number.endsWith('\n');
        },
        10000));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
    program.setProcessEnvironment(env);

    Start();
    display.kill();
    display.waitForFinished(5000);
    ASSERT_TRUE(program.waitForFinished(10000));
    ExpectSilencedAndNothingSaved();
}

// Without a runtime folder the lock and the socket live in a folder of the user's own in the temporary
// folder, made for the user alone. What another user leaves in the temporary folder itself, under the
// names a copy of this user's would have there, neither refuses the start nor ends the program.
TEST_F(RunningProgram, WhatOthersLeaveInTheTemporaryFolderDoesNotStopTheStart) {
    env.remove("XDG_RUNTIME_DIR");
    program.setProcessEnvironment(env);
    const QString user = QString::number(::getuid());
    const QString tmp = dir.filePath("tmp");
    // A lock that a live process holds (this test), and a server that says it came to the front.
    QLockFile junk(tmp + "/halvex-" + user + ".lock");
    ASSERT_TRUE(junk.tryLock(0));
    QLocalServer fake;
    ASSERT_TRUE(fake.listen(tmp + "/halvex-" + user));
    QObject::connect(&fake, &QLocalServer::newConnection, [&] {
        QLocalSocket* peer = fake.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, [peer] { peer->write("raised\n"); });
    });

    Start();
    const QString own = tmp + "/halvex-runtime-" + user;
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, mode_t(0700));
    EXPECT_TRUE(QFileInfo::exists(own + "/halvex.lock"));
    EXPECT_EQ(program.state(), QProcess::Running);
}

} // namespace
} // namespace halvex
