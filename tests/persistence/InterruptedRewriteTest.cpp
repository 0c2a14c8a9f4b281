// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/ChannelFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace halvex {
namespace {

// A process killed while it rewrites ChannelData.txt must leave a whole file behind: the old one, or a
// complete new one, never a torn mix or an empty file.
TEST(InterruptedRewrite, LeavesThePreviousFileWhole) {
    QTemporaryDir dir;
    QStringList oldNames(127, QStringLiteral("old name"));
    ASSERT_EQ(SaveChannelData(dir.path(), oldNames, QStringList(127)), FileError::None);
    QFile f(dir.filePath("ChannelData.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // Long names make each rewrite slow enough to be caught in the middle.
    const QStringList newNames(127, QString(20000, u'n'));
    QByteArray after;
    {
        ASSERT_EQ(SaveChannelData(dir.path(), newNames, QStringList(127)), FileError::None);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        after = f.readAll();
        f.close();
        ASSERT_EQ(SaveChannelData(dir.path(), oldNames, QStringList(127)), FileError::None);
    }

    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) { // rewrites until the parent kills it; what each rewrite returns does not matter
                (void)SaveChannelData(dir.path(), newNames, QStringList(127));
                (void)SaveChannelData(dir.path(), oldNames, QStringList(127));
            }
        }
        usleep(useconds_t(2000 + attempt * 1500));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        f.close();
        EXPECT_TRUE(now == before || now == after) << "attempt " << attempt << ": " << now.size() << " bytes";
    }
}

} // namespace
} // namespace halvex
