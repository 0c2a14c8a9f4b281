// halvex-gensim as a program: started, written to through the real serial port, and stopped.
#include "generator/PortMap.h"
#include "generator/QtSerialPort.h"

#include "support/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace halvex {
namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return true;
}

TEST(GensimProcess, MapsItsPortsLogsWhatArrivesAndEndsOnSigterm) {
    static int argc = 1;
    static char name[] = "tools_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);

    QTemporaryDir dir;
    const QString map = dir.filePath("SerialPorts.txt");
    const QString log = dir.filePath("bank.log");
    ASSERT_EQ(WriteTextLines(map, {QStringLiteral("9=/dev/ttyS0")}), FileError::None);

    QProcess bank;
    bank.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bank.start(QStringLiteral(HALVEX_GENSIM), {"--dir", dir.path(), "--ports", "3,5", "--log", log});
    ASSERT_TRUE(bank.waitForStarted(5000));

    const QRegularExpression mapped(QStringLiteral(
        R"(^9=/dev/ttyS0\r\n3=(/dev/pts/\d+)\|Prolific USB-to-Serial Comm Port \(simulated\)\r\n)"
        R"(5=/dev/pts/\d+\|Prolific USB-to-Serial Comm Port \(simulated\)\r\n$)"));
    QString content;
    const bool written = WaitFor(
        [&] {
            QFile f(map);
            content = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
            return mapped.match(content).hasMatch();
        },
        10000);
    ASSERT_TRUE(written) << content.toStdString();

    QtSerialPort port(PortMap::Load(dir.path()));
    port.setPortNumber(3);
    EXPECT_EQ(port.description(), "Prolific USB-to-Serial Comm Port (simulated)");
    port.setLineSettings({19200, 8, LineSettings::Parity::None, LineSettings::StopBits::One});
    ASSERT_TRUE(port.open()) << port.errorText().toStdString();
    port.resetBeforeWrite();
    EXPECT_TRUE(port.write("bf000100000\n"));

    const QRegularExpression logged(QStringLiteral(R"((^|\n)\d+\.\d\d\d 3 bf000100000\n)"));
    QString logText;
    const bool seen = WaitFor(
        [&] {
            QFile f(log);
            logText = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
            return logged.match(logText).hasMatch();
        },
        10000);
    EXPECT_TRUE(seen) << logText.toStdString();

    bank.terminate();
    ASSERT_TRUE(bank.waitForFinished(10000));
    EXPECT_EQ(bank.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(bank.exitCode(), 0);
    // Its terminals have gone, and so have its lines.
    EXPECT_EQ(ReadTextLines(map).lines, QStringList{QStringLiteral("9=/dev/ttyS0")});
    port.resetBeforeWrite();
    EXPECT_FALSE(port.write("bf000000000\n"));
}

} // namespace
} // namespace halvex
