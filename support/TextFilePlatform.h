// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What TextFile.cpp needs of the operating system, with one implementation per platform
// (TextFilePosix.cpp, TextFileWin32.cpp). Only the text file code includes this header.

#include "support/TextFile.h"

#include <QByteArray>

#include <functional>

namespace halvex::detail {

// Rewrites `path` with `bytes`: a new file beside it, wholly on disk before it takes the old one's place.
FileError WriteBytesAtomically(const QString& path, const QByteArray& bytes, QString* errorText);

// Reads `size` bytes at offset `at` of the file being appended to; false when that fails.
using ReadAt = std::function<bool(char* into, qsizetype size, qint64 at)>;

// What goes before the appended lines, and how they end. A file of the program's own (CR LF) takes
// CR LF; a file that holds line feeds but no CR LF (a Linux editor's) takes LF, since one CR LF in it
// would turn all its earlier line ends into data. A last line without its line end is ended first, so
// the new line does not run on from it.
struct AppendEnds {
    QByteArray finishLast;
    QByteArray lineEnd = "\r\n";
};

// The line ends for appending to a file of `size` bytes, read through `readAt`; false when a read failed.
bool AppendEndsFor(qint64 size, const ReadAt& readAt, AppendEnds& ends);

// The bytes appended for `lines` to a file whose ends are `ends`.
QByteArray AppendedBytes(const AppendEnds& ends, const QStringList& lines);

} // namespace halvex::detail
