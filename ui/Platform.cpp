// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Platform.h"

#include "ui/MessageBoxDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <QRegularExpression>
#endif

Q_LOGGING_CATEGORY(lcPlatform, "halvex.ui.platform", QtInfoMsg)

namespace halvex {

namespace {

const QByteArray RaiseLine = QByteArrayLiteral("raise\n");
const QByteArray RaisedLine = QByteArrayLiteral("raised\n");

// The user's runtime folder, asked for only where the session names one: without it Qt warns and makes
// one of its own, and the temporary folder with the user's own name does the same job.
QString RuntimeFolder() {
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString DefaultLockPath() {
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return QDir(QDir::tempPath())
            .filePath(LocalInstanceGuard::UserSocketName() + QStringLiteral(".lock"));
    return QDir(folder).filePath(QStringLiteral("halvex.lock"));
}

// Beside the lock: a socket in the runtime folder, or the user's own name in the temporary folder.
QString DefaultSocketName() {
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return LocalInstanceGuard::UserSocketName();
    return QDir(folder).filePath(QStringLiteral("halvex.socket"));
}

} // namespace

LockFileInstanceGuard::LockFileInstanceGuard() : LockFileInstanceGuard(DefaultLockPath()) {}

LockFileInstanceGuard::LockFileInstanceGuard(const QString& path) : lock_(std::make_unique<QLockFile>(path)) {
    // A lock is stale only when its process is gone, never by age: a copy may run for weeks.
    lock_->setStaleLockTime(0);
}

bool LockFileInstanceGuard::acquire() {
    if (lock_->isLocked())
        return true;
    if (lock_->tryLock(0))
        return true;
    if (lock_->error() == QLockFile::LockFailedError && lock_->removeStaleLockFile())
        return lock_->tryLock(0);
    return false;
}

QString LocalInstanceGuard::UserSocketName() {
#ifdef Q_OS_UNIX
    return QStringLiteral("halvex-%1").arg(::getuid());
#else
    QString user = qEnvironmentVariable("USERNAME");
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QStringLiteral("halvex-") + user;
#endif
}

LocalInstanceGuard::LocalInstanceGuard() : LocalInstanceGuard(DefaultLockPath(), DefaultSocketName()) {}

LocalInstanceGuard::LocalInstanceGuard(const QString& lockPath, QString socketName)
    : lock_(lockPath), socketName_(std::move(socketName)) {}

LocalInstanceGuard::~LocalInstanceGuard() = default;

bool LocalInstanceGuard::acquire() {
    if (!lock_.acquire())
        return false;
    if (!server_)
        Listen();
    return true;
}

bool LocalInstanceGuard::listening() const {
    return server_ && server_->isListening();
}

void LocalInstanceGuard::Listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // This copy holds the lock, so a socket left under the name belongs to a copy that is gone; listen()
    // puts its own in the place of such a one.
    if (!server_->listen(socketName_)) {
        qCWarning(lcPlatform) << "a second copy cannot reach this one:" << server_->errorString();
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                if (!peer->canReadLine())
                    return;
                if (peer->readLine() == RaiseLine) {
                    if (onRaise_)
                        onRaise_();
                    peer->write(RaisedLine);
                    peer->flush();
                }
                peer->disconnectFromServer();
            });
        }
    });
}

bool LocalInstanceGuard::raiseRunningCopy() {
    QLocalSocket socket;
    // The answer is waited for in an event loop of its own, not by blocking, so that the window keeps
    // being drawn and a copy in the same thread (the tests) can answer.
    QEventLoop loop;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(RaiseLine); });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.canReadLine())
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    socket.connectToServer(socketName_);
    if (socket.state() != QLocalSocket::UnconnectedState) {
        giveUp.start(AnswerWaitMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const bool raised = socket.canReadLine() && socket.readLine() == RaisedLine;
    if (!raised)
        qCInfo(lcPlatform) << "the running copy did not answer:" << socket.errorString();
    return raised;
}

bool DetachedLauncher::startDetached(const QString& program, QString* why) {
    const QFileInfo info(program);
    if (!info.exists()) {
        if (why)
            *why = QStringLiteral("%1 is not there.").arg(QDir::toNativeSeparators(info.absoluteFilePath()));
        return false;
    }
    if (QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
        return true;
    if (why)
        *why =
            QStringLiteral("%1 could not be started.").arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    return false;
}

void ShowNotice(QWidget* parent, const QString& title, const QString& text, const LanguageTable& texts) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    ShowButtonTexts(*box, texts);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace halvex
