// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/InstanceGuard.h"
#include "support/ProgramLauncher.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;
class QWidget;

namespace halvex {

class LanguageTable;

// A lock file. A copy that crashed leaves a lock whose process is gone; the next start takes it over
// instead of being refused.
class LockFileInstanceGuard : public InstanceGuard {
public:
    explicit LockFileInstanceGuard(const QString& path);
    bool acquire() override;
    // After a failed acquire(): whether another process holds the lock (rather than that no lock could
    // be made there).
    bool heldElsewhere() const;
    void release();
    // The process that holds the lock ("pid@host"); empty when it cannot be read.
    QString holder() const;

private:
    std::unique_ptr<QLockFile> lock_;
};

// The single-copy guard of a desktop user. Two locks decide which copy runs:
//
//   - the user's own lock, in a folder only the user can write (the session's runtime folder, or a
//     folder of the user's own in the temporary folder): one copy per user and desktop;
//   - the working folder's lock (Halvex.lock): one copy per working folder, whoever started it and
//     from where, since two copies would overwrite each other's settings and channel files.
//
// The running copy also listens on a local socket beside the user's lock, so that a second copy can
// ask it to come to the front instead of only saying that it runs. One exchange a connection, one line
// each way:
//
//   second copy:   raise
//   running copy:  raised
//
// An answer counts only from a copy of the same user. A copy that holds the lock but does not answer
// within AnswerWaitMs (an older build, or one that hangs) counts as not reached. The running copy
// reads one short line a connection within LineWaitMs and serves at most MaxWaiting connections at a
// time; the others wait in the system's queue, so that no number of connections can take the files
// the program needs.
class LocalInstanceGuard : public QObject, public InstanceGuard {
public:
    static constexpr int AnswerWaitMs = 2000;
    static constexpr int LineWaitMs = 1000;
    static constexpr int MaxWaiting = 8;
    static constexpr int MaxLineBytes = 64;
    // How often the running copy makes sure it still listens.
    static constexpr int ListenCheckMs = 2000;

    struct Places {
        QString userLock;   // empty: no guard across the user's working folders
        QString socketName; // beside the user's lock
        QString folderLock; // empty: none
    };
    // The user's lock and socket in the session's runtime folder (XDG_RUNTIME_DIR), or in the folder
    // "halvex-runtime-" and the user's number in the temporary folder, made for the user alone. When that
    // folder is not the user's own, the program runs with the working folder's lock only.
    static Places DefaultPlaces(const QString& workingFolder);
    // The same with the temporary folder `tempRoot` and the user `user`.
    static Places DefaultPlaces(const QString& workingFolder, const QString& tempRoot, const QString& user);
    // The working folder's lock file.
    static QString FolderLockPath(const QString& workingFolder);

    explicit LocalInstanceGuard(const QString& workingFolder);
    explicit LocalInstanceGuard(Places places);
    ~LocalInstanceGuard() override;

    bool acquire() override;
    bool raiseRunningCopy() override;

    // Run in the running copy when a second one asks it to come to the front.
    void setRaiseHandler(std::function<void()> handler) { onRaise_ = std::move(handler); }
    // The user whose copies are trusted (this process's user unless a test says otherwise).
    void setUser(const QString& user) { user_ = user; }
    // Whether the running copy is listening (false when the socket could not be made).
    bool listening() const;

private:
    void Listen();
    void TakeConnections();
    void Serve(QLocalSocket* peer);

    QString user_;
    std::unique_ptr<LockFileInstanceGuard> userLock_;
    std::unique_ptr<LockFileInstanceGuard> folderLock_;
    QString socketName_;
    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QTimer> listenCheck_;
    int waiting_ = 0;
    bool raisable_ = true; // the copy that holds the working folder can be reached through the socket
    bool listenFailed_ = false;
    bool closing_ = false;
    std::function<void()> onRaise_;
};

// The ends of the program other than Quit that it can still act on, reported once:
//   - Signal: a termination signal (SIGTERM, SIGINT, SIGHUP; on Windows the console's Ctrl+C,
//     Ctrl+Break and close, and the end of the desktop session), on the window thread;
//   - Exit: the program is made to end through exit(), as the window system does when the display
//     connection is lost; the handler runs inside exit(), and the windows are out of reach then.
// The watch is armed from its making until the program ends by its own paths (disarm(), or the
// watch's end).
class ProgramEndWatch : public QObject {
public:
    enum class Cause { Signal, Exit };
    explicit ProgramEndWatch(std::function<void(Cause)> onEnd);
    ~ProgramEndWatch() override;

    void disarm();
    // The exit status the program ends with: 128 and the signal's number after a signal, else 0.
    int exitCode() const { return exitCode_; }

    // Called by the system's part when an end arrives (on the window thread).
    void Ended(Cause cause, int exitCode);

private:
    std::function<void(Cause)> onEnd_;
    std::unique_ptr<QObject> signals_;
    int exitCode_ = 0;
    bool reported_ = false;
};

class DetachedLauncher : public ProgramLauncher {
public:
    bool startDetached(const QString& program, QString* why) override;
};

// The shell command that starts the simulated bank `program` for the working folder `folder`, as its
// manual page shows it, run in that folder: cd FOLDER && PROGRAM --dir . --ports 1-8 --log gensim.log.
// A path with characters the shell would read is quoted.
QString SimulatedBankCommand(const QString& program, const QString& folder);

// A message that tells the operator something without stopping their work: it stays up until they
// close it, and the program goes on meanwhile. Its button speaks the language of `texts`.
void ShowNoticeDialog(QWidget* parent, const QString& title, const QString& text, const LanguageTable& texts);

// The pieces that differ between systems (PlatformPosix.cpp, PlatformWin32.cpp).

// This process's user, as the text the system names users by (the number on POSIX systems).
QString CurrentUser();
// Whether the other end of the connected local socket `descriptor` runs as `user`.
bool PeerIsUser(qintptr descriptor, const QString& user);
// Makes the folder `path` for the user's lock and socket when it is missing, readable and writable by
// the user alone. Empty when the folder is fit for that: a folder (not a link) of `user`'s that no one
// else may enter; otherwise why not.
QString PreparePrivateFolder(const QString& path, const QString& user);
// Starts reporting the system's termination events to `watch` (Ended() with Cause::Signal) until the
// returned object goes.
std::unique_ptr<QObject> WatchEndSignals(ProgramEndWatch& watch);
// The simulated generator bank's program: beside the program in a build, or where the package puts it
// (../libexec/halvex from the program's folder). Empty when there is none (it runs on pseudo-terminals,
// which only Unix systems have).
QString SimulatedBankProgram(const QString& programFolder);

} // namespace halvex
