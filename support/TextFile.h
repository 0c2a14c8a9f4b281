// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace halvex {

// The program's text files are single-byte Windows-1252 with CR LF line ends. A file that holds a CR LF
// anywhere ends its lines at CR LF only: a lone LF or CR in it is part of its line (a spreadsheet's
// multi-line cell, a line break pasted into a name). A file without any CR LF, as a Linux editor
// writes it, ends its lines at LF. A final line without a line end is read too. Rewriting ends every
// line with CR LF.

QString DecodeWindows1252(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray EncodeWindows1252(QStringView text);

// Whether a file's text ends its lines at CR LF (it holds one anywhere) rather than at LF.
bool EndsLinesWithCrLf(QStringView content);

// The length of the line end that starts at `i` of a file's text (2 for CR LF, 1 for LF), 0 when no
// line end starts there; `crLf` is EndsLinesWithCrLf of the whole text.
qsizetype LineEndAt(QStringView content, qsizetype i, bool crLf);

// Splits file content into lines by that rule. A final line end does not start an empty last line.
QStringList SplitLines(const QString& content);

// Finds `name` in `folder` without regard to letter case. Returns the path of the existing file when
// one matches (an exact match wins), otherwise the path `folder`/`name` at which a new file would be made.
QString FindFileNoCase(const QString& folder, const QString& name);

// Every file in `folder` named `name` without regard to letter case: a file system that tells cases
// apart can hold CH5.txt and ch5.txt side by side.
QStringList FindFilesNoCase(const QString& folder, const QString& name);

enum class FileError { None, Missing, Unreadable, Unwritable };

struct TextFileContent {
    FileError error = FileError::None;
    QStringList lines;
    QString errorText;
};

// Reads a whole file as lines. A missing file reports Missing with no lines.
TextFileContent ReadTextLines(const QString& path);

// Reads a whole file's Windows-1252 bytes as they are, for a reader that keeps them (a large catalogue);
// errors as ReadTextLines reports them. Its lines end as the rule above says.
struct TextFileBytes {
    FileError error = FileError::None;
    QByteArray bytes;
    QString errorText;
};
TextFileBytes ReadTextBytes(const QString& path);

// Rewrites a whole file atomically: the new content goes into a new file beside it, which replaces the
// old one only once every byte of it is on disk. A full disk, a short write or a crash in the middle
// leaves the previous file whole (and no new file beside it) and reports Unwritable.
FileError WriteTextLines(const QString& path, const QStringList& lines, QString* errorText = nullptr);

// Rewrites a whole file atomically with a text that already holds its CR LF line ends.
FileError WriteTextContent(const QString& path, const QString& content, QString* errorText = nullptr);

// Appends lines at the end of a file, creating it when it does not exist. A last line without its line
// end is ended first; a file with LF line ends only gets its new lines with LF. When not every byte
// reaches the disk, the file is cut back to what it held before and Unwritable is reported.
FileError AppendTextLines(const QString& path, const QStringList& lines, QString* errorText = nullptr);

} // namespace halvex
