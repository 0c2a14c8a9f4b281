// SPDX-License-Identifier: GPL-3.0-or-later
// halvex-gensim as a program: started, written to through the real serial port, and stopped.
#include "CoreApplication.h"

#include "generator/PortMap.h"
#include "generator/QtSerialPort.h"

#include "support/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "RunEventsUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace halvex {
namespace {

using test::RunEventsUntil;

// The port 9 entry stands for a line the bank does not own: it must come through both the start
// and the shutdown. In between, one line of text goes through port 3 and is looked for in the log,
// so the steps depend on each other: map written, port opened, text sent, log read, bank ended.
TEST(GensimProcess, MapsItsPortsLogsWhatArrivesAndEndsOnSigterm) {
    test::EnsureCoreApplication();

    QTemporaryDir dir;
    const QString map = dir.filePath("SerialPorts.txt");
    const QString log = dir.filePath("bank.log");
    ASSERT_EQ(WriteTextLines(map, {QStringLiteral("9=/dev/ttyS0")}), FileError::None);

    QProcess bank;
    bank.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bank.start(QStringLiteral(HALVEX_GENSIM), {"--dir", dir.path(), "--ports", "3,5", "--log", log});
    ASSERT_TRUE(bank.waitForStarted(5000));

    const QString link3 = dir.filePath("gensim/port-3"), link5 = dir.filePath("gensim/port-5");
    const QString expected = "9=/dev/ttyS0\r\n3=" + link3 +
                             "|Prolific USB-to-Serial Comm Port (simulated)\r\n5=" + link5 +
                             "|Prolific USB-to-Serial Comm Port (simulated)\r\n";
    QString content;
    // The bank is another process, so its file is read afresh on each poll until the whole text
    // matches. A half-written map just fails that poll, and `content` keeps the last reading for
    // the failure message.
    const bool written = RunEventsUntil(
        [&] {
            QFile f(map);
            content = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
            return content == expected;
        },
        10000);
    ASSERT_TRUE(written) << content.toStdString();
    EXPECT_TRUE(QFileInfo(link3).symLinkTarget().startsWith("/dev/pts/"));
    EXPECT_TRUE(QFileInfo(link5).symLinkTarget().startsWith("/dev/pts/"));

    // Loading has to wait until the map holds the bank's lines, since port 3 gets its description
    // from there: the text after the `|`.
    QtSerialPort port(PortMap::Load(dir.path()));
    port.setPortNumber(3);
    EXPECT_EQ(port.description(), "Prolific USB-to-Serial Comm Port (simulated)");
    port.setLineSettings({19200, 8, LineSettings::Parity::None, LineSettings::StopBits::One});
    ASSERT_TRUE(port.open()) << port.errorText().toStdString();
    port.resetBeforeWrite();
    EXPECT_TRUE(port.write("bf000100000\n"));

    // Without the multiline option `^` matches only at the very start of the log, so `\n` covers
    // later lines. A line such as `1.042 3 bf000100000` matches: a number with three decimals, the
    // port, then the text sent. The closing `\n` rejects a line still being written.
    const QRegularExpression logged(QStringLiteral(R"((^|\n)\d+\.\d\d\d 3 bf000100000\n)"));
    QString logText;
    const bool seen = RunEventsUntil(
        [&] {
            QFile f(log);
            logText = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
            return logged.match(logText).hasMatch();
        },
        10000);
    EXPECT_TRUE(seen) << logText.toStdString();

    // On Unix this sends SIGTERM. Left to its default action the signal would show as a crash
    // exit, so a normal exit with code 0 proves that the bank handled it and ended by itself.
    bank.terminate();
    ASSERT_TRUE(bank.waitForFinished(10000));
    EXPECT_EQ(bank.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(bank.exitCode(), 0);
    // Its terminals have gone, and so have its lines and its links.
    EXPECT_EQ(ReadTextLines(map).lines, QStringList{QStringLiteral("9=/dev/ttyS0")});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gensim")));
    // The port is still open from before the bank ended, so this write meets a terminal whose
    // other side has gone and must report failure.
    port.resetBeforeWrite();
    EXPECT_FALSE(port.write("bf000000000\n"));
}

// The bank pulls port 2 at 1 s and puts it back at 2 s; the link goes and comes back on another
// terminal, and the map never changes.
TEST(GensimProcess, PullsAndReturnsAPortOnTime) {
    test::EnsureCoreApplication();
    QTemporaryDir dir;
    const QString link = dir.filePath("gensim/port-2");
    QProcess bank;
    bank.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bank.start(QStringLiteral(HALVEX_GENSIM), {"--dir", dir.path(), "--ports", "1-2", "--log",
                                               dir.filePath("log"), "--unplug", "2@1", "--replug", "2@2"});
    ASSERT_TRUE(bank.waitForStarted(5000));
    // The links are made before the map is written.
    QStringList map;
    // The range `1-2` gives two map lines, so a size of 2 means both ports are entered. The link
    // can then be checked without polling, and its first target must be read before the pull at 1
    // s.
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            map = ReadTextLines(dir.filePath("SerialPorts.txt")).lines;
            return map.size() == 2;
        },
        5000));
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    const QString first = QFileInfo(link).symLinkTarget();
    // Each poll builds a new QFileInfo because an existing one may answer from its cache.
    // `isSymLink` looks at the link itself, whereas `exists` would follow it and also be false for
    // a link left dangling.
    EXPECT_TRUE(RunEventsUntil([&] { return !QFileInfo(link).isSymLink(); }, 5000));
    EXPECT_EQ(ReadTextLines(dir.filePath("SerialPorts.txt")).lines, map);
    EXPECT_TRUE(RunEventsUntil([&] { return QFileInfo(link).isSymLink(); }, 5000));
    EXPECT_NE(QFileInfo(link).symLinkTarget(), first);
    EXPECT_EQ(ReadTextLines(dir.filePath("SerialPorts.txt")).lines, map);
    // Port 1 is not in the schedule, so its link must outlast the pull and return of port 2.
    EXPECT_TRUE(QFileInfo(dir.filePath("gensim/port-1")).isSymLink());
    bank.terminate();
    ASSERT_TRUE(bank.waitForFinished(10000));
    EXPECT_EQ(bank.exitCode(), 0);
}

// --help answers on standard output with every option; a wrong argument gets the usage on standard error.
TEST(GensimProcess, AnswersHelpAndRefusesAnUnknownArgument) {
    test::EnsureCoreApplication();
    struct Case {
        QStringList arguments;
        int code;
        const char* start; // of standard output after help, of standard error otherwise
    };
    // Help wins even where the required `--dir` is absent, as in the third case. `--help-all`,
    // which Qt's built-in help option would bring along, must be refused like any unknown option.
    const Case cases[] = {
        {{"--help"}, 0, "usage: halvex-gensim --dir DIR --ports LIST"},
        {{"-h"}, 0, "usage: halvex-gensim --dir DIR --ports LIST"},
        {{"--ports", "1-2", "--help"}, 0, "usage: halvex-gensim --dir DIR --ports LIST"},
        {{"--help-all"}, 2, "halvex-gensim: Unknown option 'help-all'.\nusage: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess bank;
        bank.start(QStringLiteral(HALVEX_GENSIM), c.arguments);
        ASSERT_TRUE(bank.waitForFinished(10000));
        EXPECT_EQ(bank.exitCode(), c.code);
        const QString out = QString::fromLocal8Bit(bank.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(bank.readAllStandardError());
        // The exit code picks the stream that must hold the answer, and the other one must stay
        // empty. This needs QProcess's default of separate channels.
        const QString& answer = c.code == 0 ? out : err;
        EXPECT_TRUE(answer.startsWith(QLatin1String(c.start))) << answer.toStdString();
        EXPECT_TRUE((c.code == 0 ? err : out).isEmpty()) << (c.code == 0 ? err : out).toStdString();
        if (c.code == 0) {
            for (const char* option :
                 {"--dir <DIR>", "--ports <LIST>", "--log <FILE>", "--unplug", "--replug"})
                EXPECT_TRUE(out.contains(QLatin1String(option))) << option;
        }
    }
}

// The times decide, not the order of the arguments: port 2 is pulled at 3 s, so at 1 s it is still
// in and there is nothing to put back.
TEST(GensimProcess, RefusesAReturnOfAPortThatIsIn) {
    test::EnsureCoreApplication();
    QTemporaryDir dir;
    QProcess bank;
    bank.start(QStringLiteral(HALVEX_GENSIM),
               {"--dir", dir.path(), "--ports", "1-2", "--unplug", "2@3", "--replug", "2@1"});
    // The bank has to end by itself here. Had it accepted the schedule it would go on running and
    // this wait would time out.
    ASSERT_TRUE(bank.waitForFinished(10000));
    EXPECT_EQ(bank.exitCode(), 2);
    EXPECT_TRUE(bank.readAllStandardError().startsWith(
        "halvex-gensim: bad --replug 2@1: port 2 is not pulled then\n"));
    // No map may appear, so the schedule has to be checked before the bank writes its ports.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("SerialPorts.txt")));
}

} // namespace
} // namespace halvex
