#include "ui/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

namespace halvex {

namespace {

QString DefaultLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("halvex.lock"));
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

void ShowNotice(QWidget* parent, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace halvex
