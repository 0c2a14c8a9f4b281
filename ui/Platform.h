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
class QWidget;

namespace halvex {

class LanguageTable;

// A lock file in the user's runtime folder (or the temporary folder). A copy that crashed leaves a lock
// whose process is gone; the next start takes it over instead of being refused.
class LockFileInstanceGuard : public InstanceGuard {
public:
    LockFileInstanceGuard();
    explicit LockFileInstanceGuard(const QString& path);
    bool acquire() override;

private:
    std::unique_ptr<QLockFile> lock_;
};

// The single-copy guard of a desktop user. The lock file decides which copy runs; the running copy also
// listens on a local socket of this user's own, so that a second copy can ask it to come to the front
// instead of only saying that it runs. One exchange a connection, one line each way:
//
//   second copy:   raise
//   running copy:  raised
//
// A copy that holds the lock but does not answer within AnswerWaitMs (an older build, or one that hangs)
// counts as not reached.
class LocalInstanceGuard : public QObject, public InstanceGuard {
public:
    static constexpr int AnswerWaitMs = 2000;

    // The user's own lock file and socket: in the session's runtime folder (XDG_RUNTIME_DIR), or named
    // after the user in the temporary folder.
    LocalInstanceGuard();
    LocalInstanceGuard(const QString& lockPath, QString socketName);
    ~LocalInstanceGuard() override;

    bool acquire() override;
    bool raiseRunningCopy() override;

    // Run in the running copy when a second one asks it to come to the front.
    void setRaiseHandler(std::function<void()> handler) { onRaise_ = std::move(handler); }
    // Whether the running copy is listening (false when the socket could not be made).
    bool listening() const;

    // "halvex-" and the user's number (or name), so that each user's copy is found by that user only.
    static QString UserSocketName();

private:
    void Listen();

    LockFileInstanceGuard lock_;
    QString socketName_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> onRaise_;
};

class DetachedLauncher : public ProgramLauncher {
public:
    bool startDetached(const QString& program, QString* why) override;
};

// A message that tells the operator something without stopping their work: it stays up until they
// close it, and the program goes on meanwhile. Its button speaks the language of `texts`.
void ShowNotice(QWidget* parent, const QString& title, const QString& text, const LanguageTable& texts);

} // namespace halvex
