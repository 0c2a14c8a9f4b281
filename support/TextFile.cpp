// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TextFile.h"
#include "support/TextFilePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace halvex {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes map to themselves.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Every line gets its CR LF, the last one too, so a later append starts on a fresh line. An empty
// list gives no bytes at all, hence an empty file.
QByteArray JoinLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return EncodeWindows1252(text);
}

} // namespace

// One byte gives exactly one QChar, so an offset in the text is also the offset in the bytes.
QString DecodeWindows1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative, miss the range test below
        // and decode to the wrong character.
        const auto b = static_cast<unsigned char>(bytes[i]);
        // For example, 0x94 takes entry 20 of the table, U+201D; 0xE9 lies outside the table's
        // range and stays U+00E9.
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
    // The caller keeps `i` inside the text; only the character after it is checked here, so a CR
    // as the very last character counts as data.
    if (crLf)
        return content[i] == u'\r' && i + 1 < content.size() && content[i + 1] == u'\n' ? 2 : 0;
    return content[i] == u'\n' ? 1 : 0;
}

QStringList SplitLines(const QString& content) {
    const QStringView end = EndsLinesWithCrLf(content) ? QStringView(u"\r\n") : QStringView(u"\n");
    QStringList lines;
    qsizetype start = 0;
    // Two line ends in a row give an empty line: "a\n\nb" splits into "a", "" and "b".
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
    // The folder is read even when the name itself is found: where letter cases are one (Windows), the
    // name finds the file whatever its spelling, and the spelling on disk is the one returned, so that a
    // rewrite keeps the operator's name for it.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // This comparison is case-sensitive, so where CH5.txt and ch5.txt both exist the one asked for
    // is taken before the loop can settle on the other.
    if (entries.contains(name))
        return dir.filePath(name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

// Unlike FindFileNoCase, this leaves folders out, and it returns an empty list when nothing
// matches.
QStringList FindFilesNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    QStringList paths;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            paths.append(dir.filePath(entry));
    return paths;
}

TextFileBytes ReadTextBytes(const QString& path) {
    TextFileBytes result;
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
    result.bytes = file.readAll();
    // readAll has no failure result of its own, so the file's error state is asked. Bytes read
    // before the failure stay in the result beside Unreadable.
    if (file.error() != QFileDevice::NoError) {
        result.error = FileError::Unreadable;
        result.errorText = file.errorString();
    }
    return result;
}

TextFileContent ReadTextLines(const QString& path) {
    TextFileBytes read = ReadTextBytes(path);
    TextFileContent result;
    result.error = read.error;
    result.errorText = read.errorText;
    // After a read that failed midway the lines got so far are still returned, so a caller has to
    // look at `error` before taking them for the whole file.
    if (read.error != FileError::Missing)
        result.lines = SplitLines(DecodeWindows1252(read.bytes));
    return result;
}

namespace detail {

namespace {

// Which line ends a file holds. Our own files show a CR LF in their first line, so only a file without
// one is read to its end.
struct LineEndsSeen {
    // The LF of a CR LF sets `lf` as well, so a file with LF line ends is one with `lf` set and
    // `crLf` clear.
    bool crLf = false;
    bool lf = false;
};

bool ScanLineEnds(qint64 size, const ReadAt& readAt, LineEndsSeen& seen) {
    std::array<char, 65536> chunk;
    // Kept across chunks, so a CR that ends one chunk and an LF that starts the next still count
    // as a CR LF.
    char previous = 0;
    for (qint64 at = 0; at < size && !seen.crLf;) {
        const qsizetype n = qsizetype(std::min<qint64>(qint64(chunk.size()), size - at));
        if (!readAt(chunk.data(), n, at))
            return false;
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
    return true;
}

} // namespace

// `ends` must arrive with its default values: an empty file leaves it untouched, and the other
// cases set only what differs.
bool AppendEndsFor(qint64 size, const ReadAt& readAt, AppendEnds& ends) {
    if (size == 0)
        return true;
    LineEndsSeen seen;
    if (!ScanLineEnds(size, readAt, seen))
        return false;
    // The last bytes are aligned to the right: in a file of one byte, tail[1] holds it and tail[0]
    // stays 0, so the tests below need no case for the size.
    std::array<char, 2> tail{};
    const qsizetype n = size >= 2 ? 2 : 1;
    if (!readAt(tail.data() + (2 - n), n, size - n))
        return false;
    if (seen.lf && !seen.crLf) {
        ends.lineEnd = "\n";
        if (tail[1] != '\n')
            ends.finishLast = "\n";
    } else if (tail[1] == '\r') {
        ends.finishLast = "\n"; // a CR LF cut after its CR
    } else if (!(tail[0] == '\r' && tail[1] == '\n')) {
        // Also reached when a CR LF file ends in a lone LF, which is data there and ends no line.
        // A file holding just "abc" gets CR LF too.
        ends.finishLast = "\r\n";
    }
    return true;
}

// For a file "a\nb" and the new line "c" this gives "\nc\n". With no lines to add, an unfinished
// last line is still ended.
QByteArray AppendedBytes(const AppendEnds& ends, const QStringList& lines) {
    QByteArray bytes = ends.finishLast;
    for (const QString& line : lines)
        bytes += EncodeWindows1252(line) + ends.lineEnd;
    return bytes;
}

} // namespace detail

FileError WriteTextLines(const QString& path, const QStringList& lines, QString* errorText) {
    return detail::WriteBytesAtomically(path, JoinLines(lines), errorText);
}

// No line end is added or changed here, so a last line without one is written that way.
FileError WriteTextContent(const QString& path, const QString& content, QString* errorText) {
    return detail::WriteBytesAtomically(path, EncodeWindows1252(content), errorText);
}

} // namespace halvex
