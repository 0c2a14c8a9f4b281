// SPDX-License-Identifier: GPL-3.0-or-later
// The platform pieces on every system the program is built for, the Windows build under Wine included:
// one running copy through the user's lock and local socket (a named pipe on Windows) and the working
// folder's lock, and programs started without waiting for them (the driver installer).
#include "ui/Platform.h"
#include "RunEventsUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex::test {
namespace {

// Two copies of one user's, as each finds its places: the lock and socket of the user's own beside the
// temporary folder `temp`, and the working folder's lock.
struct Copies {
    QTemporaryDir dir;
    LocalInstanceGuard::Places placesIn(const QString& work, const QString& temp = QStringLiteral("temp")) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(work));
        EXPECT_TRUE(QDir(dir.path()).mkpath(temp));
        return LocalInstanceGuard::DefaultPlaces(dir.filePath(work), dir.filePath(temp), CurrentUser());
    }
};

TEST(SingleCopy, ASecondCopyIsRefusedAndBringsTheRunningOneToTheFront) {
    Copies copies;
    LocalInstanceGuard running(copies.placesIn("work"));
    int raised = 0;
    running.setRaiseHandler([&] { ++raised; });
    ASSERT_TRUE(running.acquire());
    EXPECT_TRUE(running.listening());

    // Another working folder: the user's lock refuses it, and the socket reaches the running copy.
    LocalInstanceGuard second(copies.placesIn("elsewhere"));
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.raiseRunningCopy());
    EXPECT_EQ(raised, 1);

    // The running copy's working folder, with a user lock of its own (another temporary folder): the
    // folder's lock refuses it.
    LocalInstanceGuard sameFolder(copies.placesIn("work", QStringLiteral("other-temp")));
    EXPECT_FALSE(sameFolder.acquire());
    EXPECT_TRUE(QFile::exists(LocalInstanceGuard::FolderLockPath(copies.dir.filePath("work"))));
}

TEST(SingleCopy, TheRunningCopysEndFreesBothLocks) {
    Copies copies;
    {
        LocalInstanceGuard running(copies.placesIn("work"));
        ASSERT_TRUE(running.acquire());
    }
    LocalInstanceGuard next(copies.placesIn("work"));
    ASSERT_TRUE(next.acquire());
    EXPECT_TRUE(next.listening());
    LocalInstanceGuard second(copies.placesIn("elsewhere"));
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.raiseRunningCopy());
}

TEST(DetachedLauncher, StartsTheProgramInItsOwnFolderWithoutWaiting) {
    QTemporaryDir dir;
    // A program folder with blanks in its name, as Program Files has.
    const QString folder = dir.filePath("Program Files/Driver v1.8");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program =
        QDir(folder).filePath(QFileInfo(QStringLiteral(HALVEX_INSTALLER_STAND_IN)).fileName());
    ASSERT_TRUE(QFile::copy(QStringLiteral(HALVEX_INSTALLER_STAND_IN), program));

    DetachedLauncher launcher;
    QString why;
    ASSERT_TRUE(launcher.startDetached(program, &why)) << why.toStdString();
    const QString started = QDir(folder).filePath("started.txt");
    // Wine starts a program in seconds, not milliseconds.
    EXPECT_TRUE(RunEventsUntil([&] { return QFile(started).size() > 0; }, 30000));
    QFile file(started);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().replace("\r\n", "\n"), "started\n");
    file.close();
    // The folder goes once the program has ended and lets go of its file.
    EXPECT_TRUE(RunEventsUntil([&] { return dir.remove(); }, 30000));
}

TEST(DetachedLauncher, AMissingProgramIsNamedInTheReason) {
    QTemporaryDir dir;
    const QString program = dir.filePath("Driver/setup.exe");
    DetachedLauncher launcher;
    QString why;
    EXPECT_FALSE(launcher.startDetached(program, &why));
    EXPECT_EQ(why, QDir::toNativeSeparators(program) + " is not there.");
}

} // namespace
} // namespace halvex::test
