// SPDX-License-Identifier: GPL-3.0-or-later
// The rewrite and the append on a POSIX system: write(), fsync() and rename().
#include "support/TextFilePlatform.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex {

namespace {

// A failed system call: its reason as text, and the result every writer returns for it.
FileError Failed(QString* errorText, int error) {
    if (errorText)
        *errorText = QString::fromLocal8Bit(std::strerror(error));
    return FileError::Unwritable;
}

// Writes all of `bytes` or says why not. The system may take fewer bytes than asked (a full disk takes
// what still fits and refuses the rest), so every result is checked and the rest written again.
int WriteAll(int fd, const char* bytes, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, std::size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        bytes += written;
        size -= written;
    }
    return 0;
}

// Makes a rename or a new file in `folder` survive a power cut; a folder that cannot be synced (some
// network file systems) changes nothing for the caller, whose file is already in place.
void SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A new file beside `target`, created empty for this writer alone, with the mode a new file gets.
int CreateTemporary(const QByteArray& target, QByteArray& name) {
    for (int attempt = 0;; ++attempt) {
        name =
            target + '.' + QByteArray::number(quint32(QRandomGenerator::global()->generate()), 36) + ".new";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 100)
            return fd;
    }
}

// Reads `size` bytes at `at`, or says why not.
int ReadAt(int fd, char* into, qsizetype size, off_t at) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, std::size_t(size), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        into += got;
        size -= got;
        at += got;
    }
    return 0;
}

} // namespace

FileError detail::WriteBytesAtomically(const QString& path, const QByteArray& bytes, QString* errorText) {
    // A link keeps pointing at the file it names: the file behind it is the one rewritten.
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);

    QByteArray temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        return Failed(errorText, errno);
    // The new file keeps the old one's permissions, so a rewrite neither opens nor closes it to others.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);

    // The old file is replaced only once the new one is wholly on disk: a short write, a full disk seen
    // only at the sync, or a crash before the rename leaves the old file as it was.
    int error = WriteAll(fd, bytes.constData(), bytes.size());
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return Failed(errorText, error);
    }
    SyncFolder(QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath()));
    return FileError::None;
}

FileError AppendTextLines(const QString& path, const QStringList& lines, QString* errorText) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failed(errorText, errno);
    struct stat before {};
    detail::AppendEnds ends;
    int error = ::fstat(fd, &before) != 0 ? errno : 0;
    if (error == 0) {
        const auto readAt = [&](char* into, qsizetype size, qint64 at) {
            error = ReadAt(fd, into, size, off_t(at));
            return error == 0;
        };
        if (!detail::AppendEndsFor(before.st_size, readAt, ends) && error == 0)
            error = EIO;
    }
    if (error == 0) {
        const QByteArray bytes = detail::AppendedBytes(ends, lines);
        error = WriteAll(fd, bytes.constData(), bytes.size());
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        // A part of the lines is worse than none: a catalogue stops loading at a torn line.
        if (error != 0 && ::ftruncate(fd, before.st_size) == 0)
            ::fsync(fd);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? FileError::None : Failed(errorText, error);
}

} // namespace halvex
