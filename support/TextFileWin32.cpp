// SPDX-License-Identifier: GPL-3.0-or-later
// The rewrite and the append on Windows: WriteFile(), FlushFileBuffers() and MoveFileExW().
#include "support/TextFilePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

#include <limits>
#include <string>

namespace halvex {

namespace {

// A failed call: the system's reason as text, and the result every writer returns for it.
FileError Failed(QString* errorText, DWORD error) {
    if (errorText)
        *errorText = qt_error_string(int(error));
    return FileError::Unwritable;
}

std::wstring NativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// Writes all of `bytes` or says why not. A full disk takes what still fits and refuses the rest, so
// every result is checked and the rest written again.
DWORD WriteAll(HANDLE file, const char* bytes, qsizetype size) {
    while (size > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(size, std::numeric_limits<DWORD>::max() / 2));
        DWORD written = 0;
        if (!::WriteFile(file, bytes, chunk, &written, nullptr))
            return ::GetLastError();
        if (written == 0)
            return ERROR_DISK_FULL;
        bytes += written;
        size -= written;
    }
    return ERROR_SUCCESS;
}

// A new file beside `target`, created empty for this writer alone.
HANDLE CreateTemporary(const QString& target, std::wstring& name) {
    for (int attempt = 0;; ++attempt) {
        name =
            NativePath(target + u'.' + QString::number(quint32(QRandomGenerator::global()->generate()), 36) +
                       QStringLiteral(".new"));
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS || attempt == 100)
            return file;
    }
}

bool ReadAt(HANDLE file, char* into, qsizetype size, qint64 at) {
    while (size > 0) {
        OVERLAPPED where{};
        where.Offset = DWORD(quint64(at) & 0xFFFFFFFFu);
        where.OffsetHigh = DWORD(quint64(at) >> 32);
        DWORD got = 0;
        if (!::ReadFile(file, into, DWORD(size), &got, &where))
            return false;
        if (got == 0) {
            ::SetLastError(ERROR_HANDLE_EOF);
            return false;
        }
        into += got;
        size -= got;
        at += got;
    }
    return true;
}

bool MoveTo(HANDLE file, qint64 at) {
    LARGE_INTEGER where;
    where.QuadPart = at;
    return ::SetFilePointerEx(file, where, nullptr, FILE_BEGIN);
}

} // namespace

FileError detail::WriteBytesAtomically(const QString& path, const QByteArray& bytes, QString* errorText) {
    // A symbolic link keeps pointing at the file it names: the file behind it is the one rewritten.
    const QFileInfo info(path);
    const QString target = info.isSymbolicLink() ? info.symLinkTarget() : path;

    std::wstring temporary;
    const HANDLE file = CreateTemporary(target, temporary);
    if (file == INVALID_HANDLE_VALUE)
        return Failed(errorText, ::GetLastError());

    // The old file is replaced only once the new one is wholly on disk: a short write, a full disk seen
    // only at the flush, or a crash before the move leaves the old file as it was. The move itself is
    // written through, so it is on disk when the call returns.
    DWORD error = WriteAll(file, bytes.constData(), bytes.size());
    if (error == ERROR_SUCCESS && !::FlushFileBuffers(file))
        error = ::GetLastError();
    if (!::CloseHandle(file) && error == ERROR_SUCCESS)
        error = ::GetLastError();
    if (error == ERROR_SUCCESS && !::MoveFileExW(temporary.c_str(), NativePath(target).c_str(),
                                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = ::GetLastError();
    if (error != ERROR_SUCCESS) {
        ::DeleteFileW(temporary.c_str());
        return Failed(errorText, error);
    }
    return FileError::None;
}

FileError AppendTextLines(const QString& path, const QStringList& lines, QString* errorText) {
    // Others may read the file meanwhile (an editor showing the log), but not write to it.
    const HANDLE file = ::CreateFileW(NativePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Failed(errorText, ::GetLastError());
    LARGE_INTEGER before{};
    detail::AppendEnds ends;
    DWORD error = ERROR_SUCCESS;
    if (!::GetFileSizeEx(file, &before))
        error = ::GetLastError();
    if (error == ERROR_SUCCESS) {
        const auto readAt = [&](char* into, qsizetype size, qint64 at) {
            return ReadAt(file, into, size, at);
        };
        if (!detail::AppendEndsFor(before.QuadPart, readAt, ends))
            error = ::GetLastError();
    }
    if (error == ERROR_SUCCESS && !MoveTo(file, before.QuadPart))
        error = ::GetLastError();
    if (error == ERROR_SUCCESS) {
        const QByteArray bytes = detail::AppendedBytes(ends, lines);
        error = WriteAll(file, bytes.constData(), bytes.size());
        if (error == ERROR_SUCCESS && !::FlushFileBuffers(file))
            error = ::GetLastError();
        // A part of the lines is worse than none: a catalogue stops loading at a torn line.
        if (error != ERROR_SUCCESS && MoveTo(file, before.QuadPart) && ::SetEndOfFile(file))
            ::FlushFileBuffers(file);
    }
    if (!::CloseHandle(file) && error == ERROR_SUCCESS)
        error = ::GetLastError();
    return error == ERROR_SUCCESS ? FileError::None : Failed(errorText, error);
}

} // namespace halvex
