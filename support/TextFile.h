#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace halvex {

// The program's text files are single-byte Windows-1252 with CR LF line ends. Reading also accepts a
// bare LF and a final line without a line end; writing always ends every line with CR LF.

QString DecodeWindows1252(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray EncodeWindows1252(QStringView text);

// Splits file content into lines on CR LF or LF. A final line end does not start an empty last line.
QStringList SplitLines(const QString& content);

// Finds `name` in `folder` without regard to letter case. Returns the path of the existing file when
// one matches (an exact match wins), otherwise the path `folder`/`name` at which a new file would be made.
QString FindFileNoCase(const QString& folder, const QString& name);

enum class FileError { None, Missing, Unreadable, Unwritable };

struct TextFileContent {
    FileError error = FileError::None;
    QStringList lines;
    QString errorText;
};

// Reads a whole file as lines. A missing file reports Missing with no lines.
TextFileContent ReadTextLines(const QString& path);

// Rewrites a whole file atomically: the new content replaces the old one only once it is completely on
// disk, so a crash or a full disk in the middle leaves the previous file whole.
FileError WriteTextLines(const QString& path, const QStringList& lines, QString* errorText = nullptr);

// Rewrites a whole file atomically with a text that already holds its CR LF line ends.
FileError WriteTextContent(const QString& path, const QString& content, QString* errorText = nullptr);

// Appends lines at the end of a file, creating it when it does not exist.
FileError AppendTextLines(const QString& path, const QStringList& lines, QString* errorText = nullptr);

} // namespace halvex
