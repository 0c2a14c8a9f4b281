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

#include <cstdlib>
#include <utility>

Q_LOGGING_CATEGORY(lcPlatform, "halvex.ui", QtInfoMsg)

namespace halvex {

namespace {

const QByteArray RaiseLine = QByteArrayLiteral("raise\n");
const QByteArray RaisedLine = QByteArrayLiteral("raised\n");

} // namespace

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

bool LockFileInstanceGuard::heldElsewhere() const {
    return !lock_->isLocked() && lock_->error() == QLockFile::LockFailedError;
}

void LockFileInstanceGuard::release() {
    lock_->unlock();
}

QString LockFileInstanceGuard::holder() const {
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock_->getLockInfo(&pid, &host, &program))
        return {};
    return QStringLiteral("%1@%2").arg(pid).arg(host);
}

QString LocalInstanceGuard::FolderLockPath(const QString& workingFolder) {
    return QDir(workingFolder).filePath(QStringLiteral("Halvex.lock"));
}

LocalInstanceGuard::Places LocalInstanceGuard::DefaultPlaces(const QString& workingFolder) {
    // The runtime folder is asked for only where the session names one: without it Qt warns and makes
    // one of its own.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return {QDir(runtime).filePath(QStringLiteral("halvex.lock")),
                    QDir(runtime).filePath(QStringLiteral("halvex.socket")), FolderLockPath(workingFolder)};
    }
    return DefaultPlaces(workingFolder, QDir::tempPath(), CurrentUser());
}

LocalInstanceGuard::Places LocalInstanceGuard::DefaultPlaces(const QString& workingFolder,
                                                             const QString& tempRoot, const QString& user) {
    // The temporary folder is shared by every user: a lock or a socket of another user's in it must not
    // count, so both live in a folder of this user's alone.
    const QString folder = QDir(tempRoot).filePath(QStringLiteral("halvex-runtime-") + user);
    const QString problem = PreparePrivateFolder(folder, user);
    if (!problem.isEmpty()) {
        qCWarning(lcPlatform).noquote() << QDir::toNativeSeparators(folder) << problem
                                        << "- only the working folder's lock keeps a second copy out";
        return {{}, {}, FolderLockPath(workingFolder)};
    }
    return {QDir(folder).filePath(QStringLiteral("halvex.lock")),
            QDir(folder).filePath(QStringLiteral("halvex.socket")), FolderLockPath(workingFolder)};
}

LocalInstanceGuard::LocalInstanceGuard(const QString& workingFolder)
    : LocalInstanceGuard(DefaultPlaces(workingFolder)) {}

LocalInstanceGuard::LocalInstanceGuard(Places places) : user_(CurrentUser()), socketName_(places.socketName) {
    if (!places.userLock.isEmpty())
        userLock_ = std::make_unique<LockFileInstanceGuard>(places.userLock);
    if (!places.folderLock.isEmpty())
        folderLock_ = std::make_unique<LockFileInstanceGuard>(places.folderLock);
}

LocalInstanceGuard::~LocalInstanceGuard() {
    // The connections being served go before the server and the counts they report to.
    closing_ = true;
    qDeleteAll(findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly));
}

bool LocalInstanceGuard::acquire() {
    if (folderLock_ && !folderLock_->acquire()) {
        if (folderLock_->heldElsewhere()) {
            // Another copy works in this folder. The socket reaches the copy that holds this user's lock,
            // so it is asked only when that is the same copy; one started by another user, from another
            // session or beside another copy of this user's is not reached, and the operator is told
            // that it runs.
            raisable_ = false;
            if (userLock_) {
                if (userLock_->acquire())
                    userLock_->release();
                else
                    raisable_ =
                        !folderLock_->holder().isEmpty() && folderLock_->holder() == userLock_->holder();
            }
            return false;
        }
        // A folder where no lock can be made (a read-only one) keeps no copy out: the program runs there
        // as before, and its saves fail as they would.
        qCWarning(lcPlatform) << "no lock can be made in the working folder";
    }
    if (userLock_ && !userLock_->acquire()) {
        if (folderLock_)
            folderLock_->release();
        return false;
    }
    if (userLock_ && !server_)
        Listen();
    return true;
}

bool LocalInstanceGuard::listening() const {
    return server_ && server_->isListening();
}

void LocalInstanceGuard::Listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Connections past those being served are left to the system's queue.
    server_->setMaxPendingConnections(1);
    // This copy holds the lock, so a socket left under the name belongs to a copy that is gone; listen()
    // puts its own in the place of such a one.
    if (server_->listen(socketName_)) {
        listenFailed_ = false;
        QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] { TakeConnections(); });
    } else if (!listenFailed_) {
        listenFailed_ = true;
        qCWarning(lcPlatform) << "a second copy cannot reach this one:" << server_->errorString();
    }
    if (!listenCheck_) {
        // A server whose accept fails (no file left to take) closes itself and removes its socket; the
        // running copy then listens again.
        listenCheck_ = std::make_unique<QTimer>();
        listenCheck_->setInterval(ListenCheckMs);
        QObject::connect(listenCheck_.get(), &QTimer::timeout, this, [this] {
            if (!listening())
                Listen();
        });
        listenCheck_->start();
    }
}

void LocalInstanceGuard::TakeConnections() {
    while (server_ && waiting_ < MaxWaiting && server_->hasPendingConnections())
        Serve(server_->nextPendingConnection());
}

void LocalInstanceGuard::Serve(QLocalSocket* peer) {
    // Owned by the guard, not the server, so that a server made again leaves the count right.
    peer->setParent(this);
    ++waiting_;
    QObject::connect(peer, &QObject::destroyed, this, [this] {
        --waiting_;
        if (!closing_)
            TakeConnections();
    });
    const auto drop = [peer] {
        peer->abort();
        peer->deleteLater();
    };
    auto* giveUp = new QTimer(peer);
    giveUp->setSingleShot(true);
    QObject::connect(giveUp, &QTimer::timeout, peer, drop);
    giveUp->start(LineWaitMs);
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer, drop] {
        if (!peer->canReadLine()) {
            if (peer->bytesAvailable() > MaxLineBytes)
                drop();
            return;
        }
        if (peer->readLine(MaxLineBytes + 1) == RaiseLine && PeerIsUser(peer->socketDescriptor(), user_)) {
            if (onRaise_)
                onRaise_();
            peer->write(RaisedLine);
            peer->flush();
        }
        peer->disconnectFromServer();
    });
}

bool LocalInstanceGuard::raiseRunningCopy() {
    if (!raisable_ || socketName_.isEmpty())
        return false;
    QLocalSocket socket;
    // The answer is waited for in an event loop of its own, not by blocking, so that the window keeps
    // being drawn and a copy in the same thread (the tests) can answer.
    QEventLoop loop;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    bool stranger = false;
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::connected, &loop, [&] {
        // A server of another user's under this user's name is no copy of this user's.
        if (!PeerIsUser(socket.socketDescriptor(), user_)) {
            stranger = true;
            loop.quit();
            return;
        }
        socket.write(RaiseLine);
    });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.canReadLine())
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    socket.connectToServer(socketName_);
    if (socket.state() != QLocalSocket::UnconnectedState && !stranger) {
        giveUp.start(AnswerWaitMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (stranger) {
        qCWarning(lcPlatform) << "the socket" << socketName_ << "belongs to another user";
        return false;
    }
    const bool raised = socket.canReadLine() && socket.readLine() == RaisedLine;
    if (!raised)
        qCInfo(lcPlatform) << "the running copy did not answer:" << socket.errorString();
    return raised;
}

namespace {

// The watch that an exit() reaches; one at a time.
ProgramEndWatch* ArmedWatch = nullptr;

void AtProgramExit() {
    if (ProgramEndWatch* watch = std::exchange(ArmedWatch, nullptr))
        watch->Ended(ProgramEndWatch::Cause::Exit, 0);
}

} // namespace

ProgramEndWatch::ProgramEndWatch(std::function<void(Cause)> onEnd) : onEnd_(std::move(onEnd)) {
    static const bool hooked = std::atexit(AtProgramExit) == 0;
    if (!hooked)
        qCWarning(lcPlatform) << "an end through exit() will leave the generators as they are";
    ArmedWatch = this;
    signals_ = WatchEndSignals(*this);
}

ProgramEndWatch::~ProgramEndWatch() {
    disarm();
}

void ProgramEndWatch::disarm() {
    if (ArmedWatch == this)
        ArmedWatch = nullptr;
    signals_.reset();
}

void ProgramEndWatch::Ended(Cause cause, int exitCode) {
    if (reported_)
        return;
    reported_ = true;
    exitCode_ = exitCode;
    if (onEnd_)
        onEnd_(cause);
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

namespace {

// A word the shell takes as it stands, or the word in single quotes.
QString ShellWord(const QString& word) {
    static const QString plain = QStringLiteral("_-./:,+=@%");
    bool quote = word.isEmpty();
    for (QChar c : word) {
        const bool plainChar = (c.unicode() < 128 && c.isLetterOrNumber()) || plain.contains(c);
        quote = quote || !plainChar;
    }
    if (!quote)
        return word;
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

QString SimulatedBankCommand(const QString& program, const QString& folder) {
    return QStringLiteral("cd ") + ShellWord(folder) + QStringLiteral(" && ") + ShellWord(program) +
           QStringLiteral(" --dir . --ports 1-8 --log gensim.log");
}

void ShowNoticeDialog(QWidget* parent, const QString& title, const QString& text,
                      const LanguageTable& texts) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    ShowButtonTexts(*box, texts);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace halvex
