// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <array>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace halvex {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes map to themselves.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QByteArray JoinLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return EncodeWindows1252(text);
}

} // namespace

QString DecodeWindows1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QByteArray EncodeWindows1252(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(char(u));
            continue;
        }
        char mapped = '?';
        for (std::size_t k = 0; k < kHigh.size(); ++k) {
            if (kHigh[k] == u) {
                mapped = char(0x80 + k);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

bool EndsLinesWithCrLf(QStringView content) {
    return content.contains(u"\r\n");
}

qsizetype LineEndAt(QStringView content, qsizetype i, bool crLf) {
    if (crLf)
        return content[i] == u'\r' && i + 1 < content.size() && content[i + 1] == u'\n' ? 2 : 0;
    return content[i] == u'\n' ? 1 : 0;
}

QStringList SplitLines(const QString& content) {
    const QStringView end = EndsLinesWithCrLf(content) ? QStringView(u"\r\n") : QStringView(u"\n");
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = content.indexOf(end); at >= 0; at = content.indexOf(end, start)) {
        lines.append(content.mid(start, at - start));
        start = at + end.size();
    }
    if (start < content.size())
        lines.append(content.mid(start));
    return lines;
}

QString FindFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return exact;
}

QStringList FindFilesNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    QStringList paths;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            paths.append(dir.filePath(entry));
    return paths;
}

TextFileContent ReadTextLines(const QString& path) {
    TextFileContent result;
    QFile file(path);
    if (!file.exists()) {
        result.error = FileError::Missing;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = FileError::Unreadable;
        result.errorText = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = FileError::Unreadable;
        result.errorText = file.errorString();
    }
    result.lines = SplitLines(DecodeWindows1252(bytes));
    return result;
}

#ifdef Q_OS_UNIX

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

FileError WriteBytesAtomically(const QString& path, const QByteArray& bytes, QString* errorText) {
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

// Which line ends a file holds. Our own files show a CR LF in their first line, so only a file without
// one is read to its end.
struct LineEndsSeen {
    bool crLf = false;
    bool lf = false;
};

int ScanLineEnds(int fd, off_t size, LineEndsSeen& seen) {
    std::array<char, 65536> chunk;
    char previous = 0;
    for (off_t at = 0; at < size && !seen.crLf;) {
        const qsizetype n = qsizetype(std::min<off_t>(off_t(chunk.size()), size - at));
        if (const int error = ReadAt(fd, chunk.data(), n, at))
            return error;
        for (qsizetype k = 0; k < n && !seen.crLf; ++k) {
            const char c = chunk[std::size_t(k)];
            if (c == '\n') {
                seen.lf = true;
                seen.crLf = previous == '\r';
            }
            previous = c;
        }
        at += n;
    }
    return 0;
}

// What goes before the appended lines, and how they end. A file of the program's own (CR LF) takes
// CR LF; a file that holds line feeds but no CR LF (a Linux editor's) takes LF, since one CR LF in it
// would turn all its earlier line ends into data. A last line without its line end is ended first, so
// the new line does not run on from it.
struct AppendEnds {
    QByteArray finishLast;
    QByteArray lineEnd = "\r\n";
};

int AppendEndsFor(int fd, off_t size, AppendEnds& ends) {
    if (size == 0)
        return 0;
    LineEndsSeen seen;
    if (const int error = ScanLineEnds(fd, size, seen))
        return error;
    std::array<char, 2> tail{};
    const qsizetype n = size >= 2 ? 2 : 1;
    if (const int error = ReadAt(fd, tail.data() + (2 - n), n, size - n))
        return error;
    if (seen.lf && !seen.crLf) {
        ends.lineEnd = "\n";
        if (tail[1] != '\n')
            ends.finishLast = "\n";
    } else if (tail[1] == '\r') {
        ends.finishLast = "\n"; // a CR LF cut after its CR
    } else if (!(tail[0] == '\r' && tail[1] == '\n')) {
        ends.finishLast = "\r\n";
    }
    return 0;
}

} // namespace

FileError AppendTextLines(const QString& path, const QStringList& lines, QString* errorText) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failed(errorText, errno);
    struct stat before {};
    AppendEnds ends;
    int error = ::fstat(fd, &before) != 0 ? errno : AppendEndsFor(fd, before.st_size, ends);
    if (error == 0) {
        QByteArray bytes = ends.finishLast;
        for (const QString& line : lines)
            bytes += EncodeWindows1252(line) + ends.lineEnd;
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

#else

namespace {

FileError WriteBytesAtomically(const QString& path, const QByteArray& bytes, QString* errorText) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return FileError::Unwritable;
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
        return FileError::Unwritable;
    }
    return FileError::None;
}

} // namespace

FileError AppendTextLines(const QString& path, const QStringList& lines, QString* errorText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        if (errorText)
            *errorText = file.errorString();
        return FileError::Unwritable;
    }
    QByteArray bytes;
    if (file.size() > 0 && file.seek(file.size() - 1) && file.peek(1) != "\n")
        bytes = "\r\n";
    bytes += JoinLines(lines);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (errorText)
            *errorText = file.errorString();
        return FileError::Unwritable;
    }
    return FileError::None;
}

#endif

FileError WriteTextLines(const QString& path, const QStringList& lines, QString* errorText) {
    return WriteBytesAtomically(path, JoinLines(lines), errorText);
}

FileError WriteTextContent(const QString& path, const QString& content, QString* errorText) {
    return WriteBytesAtomically(path, EncodeWindows1252(content), errorText);
}

} // namespace halvex
