// SPDX-License-Identifier: GPL-3.0-or-later
// The program as started from a terminal with arguments: it answers and ends, with no display at all.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

struct Answer {
    int code = -1;
    QString out, err;
};

Answer Halvex(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display a window could not even be created: an answer must come before one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HALVEX_PROGRAM), arguments);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // The lines end as the system's console programs end them: CR LF on Windows.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput().replace("\r\n", "\n")),
            QString::fromLocal8Bit(p.readAllStandardError().replace("\r\n", "\n"))};
}

TEST(CommandLine, HelpAndVersionAnswerAndEndWithoutADisplay) {
    for (const char* help : {"--help", "-h"}) {
        const Answer r = Halvex({QString::fromLatin1(help)});
        EXPECT_EQ(r.code, 0) << help;
        EXPECT_TRUE(r.out.contains("Usage: ")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("--version")) << r.out.toStdString();
        // The program takes none of Qt's own options, so the help offers no list of them.
        EXPECT_FALSE(r.out.contains("--help-all")) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    for (const char* version : {"--version", "-v"}) {
        const Answer r = Halvex({QString::fromLatin1(version)});
        EXPECT_EQ(r.code, 0) << version;
        EXPECT_EQ(r.out, "halvex 1.24a 19200 baud\n") << version;
    }
}

TEST(CommandLine, AnyOtherArgumentIsRefusedWithTheHelpText) {
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"Frequencies.csv"}, QStringList{"--help", "extra"},
          QStringList{"-x"}, QStringList{"--"}, QStringList{""}, QStringList{"--help-all"},
          QStringList{"-platform", "offscreen"}}) {
        const Answer r = Halvex(arguments);
        EXPECT_EQ(r.code, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("halvex: ")) << r.err.toStdString();
        if (arguments == QStringList{"--"}) {
            EXPECT_TRUE(r.err.startsWith("halvex: Unknown argument '--'.")) << r.err.toStdString();
        }
        EXPECT_TRUE(r.err.contains("Usage: ")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST(CommandLine, WithoutArgumentsTheProgramStarts) {
    QTemporaryDir dir;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Started in an empty folder, it works in the user's data folder: one of the test's own. And a
    // runtime folder of its own, so that another copy running on this machine is not asked to come to
    // the front in its place.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    QDir(dir.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(HALVEX_PROGRAM), {});
    ASSERT_TRUE(p.waitForStarted(5000));
    // An answer on the terminal would have ended it at once; the program waits for its operator instead.
    EXPECT_FALSE(p.waitForFinished(1500)) << p.readAllStandardError().toStdString();
    p.kill();
    p.waitForFinished();
}

} // namespace
} // namespace halvex
