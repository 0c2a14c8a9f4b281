// SPDX-License-Identifier: GPL-3.0-or-later
// The single-copy guard on real lock files and local sockets, in folders of the test's own.
#include "RunEventsUntil.h"
#include "ui/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace halvex::test {
namespace {

TEST(LockFileInstanceGuard, RefusesASecondCopyButNotTheLockOfACrashedOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("halvex.lock");
    {
        LockFileInstanceGuard first(path);
        ASSERT_TRUE(first.acquire());
        LockFileInstanceGuard second(path);
        EXPECT_FALSE(second.acquire());
    }
    // A copy that died without unlocking leaves its lock file behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LockFileInstanceGuard crashed(path);
        _exit(crashed.acquire() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(path));
    LockFileInstanceGuard next(path);
    EXPECT_TRUE(next.acquire());
}

// The guard on a real local socket under a name of the test's own.
TEST(LocalInstanceGuard, ASecondCopyBringsTheRunningOneToTheFront) {
    QTemporaryDir dir;
    const QString lock = dir.filePath("halvex.lock");
    const QString name = QStringLiteral("halvex-test-%1").arg(QCoreApplication::applicationPid());
    {
        LocalInstanceGuard running({lock, name, {}});
        int raised = 0;
        running.setRaiseHandler([&] { ++raised; });
        ASSERT_TRUE(running.acquire());
        EXPECT_TRUE(running.listening());

        LocalInstanceGuard second({lock, name, {}});
        EXPECT_FALSE(second.acquire());
        EXPECT_TRUE(second.raiseRunningCopy());
        EXPECT_EQ(raised, 1);
        EXPECT_TRUE(second.raiseRunningCopy());
        EXPECT_EQ(raised, 2);
    }

    // A copy that holds the lock but does not answer: the second copy gives up and says so.
    {
        LockFileInstanceGuard silent(lock);
        ASSERT_TRUE(silent.acquire());
        LocalInstanceGuard second({lock, name, {}});
        EXPECT_FALSE(second.acquire());
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(second.raiseRunningCopy());
        EXPECT_LE(waited.elapsed(), LocalInstanceGuard::AnswerWaitMs + 1000);
    }

    // A copy that died leaves its lock and its socket behind; the next one takes both over.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LocalInstanceGuard crashed({lock, name, {}});
        _exit(crashed.acquire() && crashed.listening() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    LocalInstanceGuard next({lock, name, {}});
    int raised = 0;
    next.setRaiseHandler([&] { ++raised; });
    ASSERT_TRUE(next.acquire());
    EXPECT_TRUE(next.listening());
    LocalInstanceGuard second({lock, name, {}});
    EXPECT_TRUE(second.raiseRunningCopy());
    EXPECT_EQ(raised, 1);
}

// A copy that works in the folder refuses a second one there, whichever runtime folder (and so user
// lock and socket) each was started with. Only a copy behind the same socket can be brought to the
// front; the operator is told about the other.
TEST(LocalInstanceGuard, OneCopyAWorkingFolderWhateverItsRuntimeFolder) {
    QTemporaryDir dir;
    const auto places = [&](const QString& runtime, const QString& folder) {
        QDir(dir.path()).mkpath(runtime);
        QDir(dir.path()).mkpath(folder);
        return LocalInstanceGuard::Places{dir.filePath(runtime + "/halvex.lock"),
                                          dir.filePath(runtime + "/halvex.socket"),
                                          LocalInstanceGuard::FolderLockPath(dir.filePath(folder))};
    };
    LocalInstanceGuard running(places("runtime-a", "work"));
    int raised = 0;
    running.setRaiseHandler([&] { ++raised; });
    ASSERT_TRUE(running.acquire());
    EXPECT_TRUE(QFile::exists(dir.filePath("work/Halvex.lock")));

    const struct {
        const char* what;
        QString runtime, folder;
        bool raises;
    } cases[] = {
        {"another runtime folder, the same working folder", "runtime-b", "work", false},
        {"the same runtime folder, the same working folder", "runtime-a", "work", true},
        {"the same runtime folder, another working folder", "runtime-a", "other", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        LocalInstanceGuard second(places(k.runtime, k.folder));
        EXPECT_FALSE(second.acquire());
        const int before = raised;
        EXPECT_EQ(second.raiseRunningCopy(), k.raises);
        EXPECT_EQ(raised, before + (k.raises ? 1 : 0));
    }
    // Another folder from another runtime folder runs beside it, and so does a copy in a folder where no
    // lock can be made.
    {
        LocalInstanceGuard elsewhere(places("runtime-b", "other"));
        EXPECT_TRUE(elsewhere.acquire());
    }
    {
        LocalInstanceGuard::Places unlockable = places("runtime-c", "work");
        unlockable.folderLock = dir.filePath("gone/Halvex.lock");
        LocalInstanceGuard readOnly(unlockable);
        EXPECT_TRUE(readOnly.acquire());
    }

    // This user's lock in runtime-b is held by another copy, one that works in another folder. Asked
    // through runtime-b's socket, that copy would come to the front in place of the one in this folder.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t otherCopy = fork();
    ASSERT_GE(otherCopy, 0);
    if (otherCopy == 0) {
        // The lock names this very program, so that it counts as held while the process lives.
        QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        LockFileInstanceGuard lock(dir.filePath("runtime-b/halvex.lock"));
        const char ok = lock.acquire() ? 1 : 0;
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &ok, 1);
        ::pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    QLocalServer wrongCopy;
    ASSERT_TRUE(wrongCopy.listen(dir.filePath("runtime-b/halvex.socket")));
    int asked = 0;
    QObject::connect(&wrongCopy, &QLocalServer::newConnection, [&] {
        ++asked;
        QLocalSocket* peer = wrongCopy.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, [peer] { peer->write("raised\n"); });
    });
    LocalInstanceGuard second(places("runtime-b", "work"));
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.raiseRunningCopy());
    EXPECT_EQ(asked, 0);
    LockFileInstanceGuard stillHeld(dir.filePath("runtime-b/halvex.lock"));
    EXPECT_FALSE(stillHeld.acquire()) << "the other copy's lock counts as held";
    ::kill(otherCopy, SIGKILL);
    waitpid(otherCopy, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Without a runtime folder, the user's lock and socket live in "halvex-runtime-" and the user's number in the
// temporary folder, a folder the user made for themselves alone. One that is not that is not used: a lock
// planted there refuses nothing, and the working folder's lock still keeps a second copy out.
TEST(LocalInstanceGuard, TheUsersLockLivesInAFolderOfTheirsAlone) {
    QTemporaryDir dir;
    const QString me = CurrentUser();
    const QString other = me == "4242" ? "4243" : "4242";
    const auto stateOf = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : mode_t(0);
    };
    const struct {
        const char* what;
        QString user; // whose folder it should be
        std::function<void(const QString&)> plant;
        QString problem;
    } cases[] = {
        {"missing: made for the user", me, [](const QString&) {}, ""},
        {"the user's own", me, [](const QString& f) { ::mkdir(QFile::encodeName(f).constData(), 0700); }, ""},
        {"another user's", other, [](const QString& f) { ::mkdir(QFile::encodeName(f).constData(), 0700); },
         "belongs to another user"},
        {"open to other users", me,
         [](const QString& f) {
             ::mkdir(QFile::encodeName(f).constData(), 0700);
             ::chmod(QFile::encodeName(f).constData(), 0770);
         },
         "is open to other users"},
        {"a link to a folder of the user's", me,
         [&](const QString& f) {
             ::mkdir(QFile::encodeName(dir.filePath("target")).constData(), 0700);
             QFile::link(dir.filePath("target"), f);
         },
         "is not a folder"},
        {"a file", me, [](const QString& f) { QFile(f).open(QIODevice::WriteOnly); }, "is not a folder"},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString temp = dir.filePath(QString("temp%1").arg(++n));
        const QString work = dir.filePath(QString("work%1").arg(n));
        QDir().mkpath(temp);
        QDir().mkpath(work);
        const QString folder = temp + "/halvex-runtime-" + k.user;
        k.plant(folder);
        EXPECT_EQ(PreparePrivateFolder(folder, k.user), k.problem);
        const LocalInstanceGuard::Places places = LocalInstanceGuard::DefaultPlaces(work, temp, k.user);
        EXPECT_EQ(places.folderLock, work + "/Halvex.lock");
        if (!k.problem.isEmpty()) {
            EXPECT_TRUE(places.userLock.isEmpty());
            continue;
        }
        EXPECT_EQ(stateOf(folder) & 07777, mode_t(0700));
        EXPECT_TRUE(S_ISDIR(stateOf(folder)));
        EXPECT_EQ(places.userLock, folder + "/halvex.lock");
        EXPECT_EQ(places.socketName, folder + "/halvex.socket");
    }

    // Another user's folder under this user's name, with a lock in it that a live copy holds.
    const QString temp = dir.filePath("planted");
    QDir().mkpath(temp);
    const QString folder = temp + "/halvex-runtime-" + other;
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    LockFileInstanceGuard planted(folder + "/halvex.lock");
    ASSERT_TRUE(planted.acquire());
    QDir().mkpath(dir.filePath("work"));
    LocalInstanceGuard first(LocalInstanceGuard::DefaultPlaces(dir.filePath("work"), temp, other));
    EXPECT_TRUE(first.acquire());
    LocalInstanceGuard second(LocalInstanceGuard::DefaultPlaces(dir.filePath("work"), temp, other));
    EXPECT_FALSE(second.acquire()) << "the working folder's lock";
}

// An answer counts only from a copy of the same user, and a running copy answers only its own user.
TEST(LocalInstanceGuard, OnlyTheSameUsersCopiesAnswerEachOther) {
    QTemporaryDir dir;
    const QString lock = dir.filePath("halvex.lock");
    const QString name = dir.filePath("halvex.socket");
    const QString me = CurrentUser();
    const QString other = me == "4242" ? "4243" : "4242";
    {
        // A server under the user's socket name that says "raised" to anything.
        LockFileInstanceGuard holder(lock);
        ASSERT_TRUE(holder.acquire());
        QLocalServer fake;
        ASSERT_TRUE(fake.listen(name));
        QObject::connect(&fake, &QLocalServer::newConnection, [&] {
            QLocalSocket* peer = fake.nextPendingConnection();
            QObject::connect(peer, &QLocalSocket::readyRead, [peer] { peer->write("raised\n"); });
        });
        // The server runs as this process's user; a guard that trusts another user sees a stranger's.
        for (const QString& trusted : {me, other}) {
            SCOPED_TRACE(trusted == me ? "the user's own server" : "another user's server");
            LocalInstanceGuard second({lock, name, {}});
            second.setUser(trusted);
            EXPECT_FALSE(second.acquire());
            EXPECT_EQ(second.raiseRunningCopy(), trusted == me);
        }
    }
    LocalInstanceGuard running({lock, name, {}});
    int raised = 0;
    running.setRaiseHandler([&] { ++raised; });
    running.setUser(other);
    ASSERT_TRUE(running.acquire());
    LocalInstanceGuard second({lock, name, {}});
    EXPECT_FALSE(second.raiseRunningCopy());
    EXPECT_EQ(raised, 0);
}

int OpenFileCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// A connection that sends no line within LineWaitMs, or more than a line's bytes without one, is
// dropped.
TEST(LocalInstanceGuard, AConnectionWithoutALineIsDropped) {
    QTemporaryDir dir;
    LocalInstanceGuard running({dir.filePath("halvex.lock"), dir.filePath("halvex.socket"), {}});
    ASSERT_TRUE(running.acquire());
    const struct {
        const char* what;
        QByteArray sends;
        int withinMs;
    } cases[] = {
        {"nothing", "", LocalInstanceGuard::LineWaitMs + 1500},
        {"bytes without a line feed", QByteArray(LocalInstanceGuard::MaxLineBytes * 4, 'x'), 500},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QLocalSocket peer;
        peer.connectToServer(dir.filePath("halvex.socket"));
        ASSERT_TRUE(peer.waitForConnected(1000));
        peer.write(k.sends);
        peer.flush();
        EXPECT_TRUE(
            RunEventsUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }, k.withinMs));
    }
}

// 1,100 connections that never send a line, from another process: the running copy holds no more of
// them open than it serves at a time, goes on listening, and answers a second copy once they are gone.
TEST(LocalInstanceGuard, AFloodOfSilentConnectionsTakesNoFilesAndNoListening) {
    QTemporaryDir dir;
    const QString socket = dir.filePath("halvex.socket");
    LocalInstanceGuard running({dir.filePath("halvex.lock"), socket, {}});
    int raised = 0;
    running.setRaiseHandler([&] { ++raised; });
    ASSERT_TRUE(running.acquire());
    const int baseline = OpenFileCount();

    const pid_t flood = fork();
    ASSERT_GE(flood, 0);
    if (flood == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socket);
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        // Connects again where the queue is full, for a while; every connection is kept open.
        int held = 0;
        for (int tries = 0; held < 1100 && tries < 200000; ++tries) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                ++held;
            } else {
                ::close(fd);
                ::usleep(20);
            }
        }
        ::pause();
        _exit(0);
    }
    int most = baseline;
    RunEventsUntil(
        [&] {
            most = std::max(most, OpenFileCount());
            return false;
        },
        3 * LocalInstanceGuard::LineWaitMs);
    EXPECT_LE(most - baseline, LocalInstanceGuard::MaxWaiting + 8);
    EXPECT_TRUE(running.listening());

    ::kill(flood, SIGKILL);
    int status = 0;
    waitpid(flood, &status, 0);
    LocalInstanceGuard second({dir.filePath("halvex.lock"), socket, {}});
    EXPECT_TRUE(RunEventsUntil([&] { return second.raiseRunningCopy(); }, 10000));
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(running.listening());
}

// A server whose accept fails closes and removes its socket; the running copy listens again.
TEST(LocalInstanceGuard, ListensAgainAfterAnAcceptFails) {
    QTemporaryDir dir;
    const QString socket = dir.filePath("halvex.socket");
    LocalInstanceGuard running({dir.filePath("halvex.lock"), socket, {}});
    ASSERT_TRUE(running.acquire());
    ASSERT_TRUE(running.listening());

    // A connection waits for its accept while the process has no file left to take.
    const int waiting = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket);
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::connect(waiting, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    rlimit before{};
    getrlimit(RLIMIT_NOFILE, &before);
    rlimit tight = before;
    tight.rlim_cur = rlim_t(OpenFileCount() + 16);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fillers.push_back(fd);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const bool stopped = !running.listening();
    for (const int fd : fillers)
        ::close(fd);
    setrlimit(RLIMIT_NOFILE, &before);
    ::close(waiting);
    if (!stopped)
        GTEST_SKIP() << "this Qt keeps listening when an accept fails";

    EXPECT_TRUE(RunEventsUntil([&] { return running.listening(); }, 3 * LocalInstanceGuard::ListenCheckMs));
    LocalInstanceGuard second({dir.filePath("halvex.lock"), socket, {}});
    EXPECT_TRUE(second.raiseRunningCopy());
}

} // namespace
} // namespace halvex::test
