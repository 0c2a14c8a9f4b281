#include "support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>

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

QStringList SplitLines(const QString& content) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = content.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (content[i] == u'\n') {
            qsizetype end = i;
            if (end > start && content[end - 1] == u'\r')
                --end;
            lines.append(content.mid(start, end - start));
            start = i + 1;
        }
    }
    if (start < n) {
        QString last = content.mid(start);
        if (last.endsWith(u'\r'))
            last.chop(1);
        lines.append(last);
    }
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

namespace {

FileError WriteBytesAtomically(const QString& path, const QByteArray& bytes, QString* errorText) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return FileError::Unwritable;
    }
    // The old file is replaced only by a commit of a completely written new one; a short write, a full
    // disk or a crash before the commit leaves it as it was.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
        return FileError::Unwritable;
    }
    return FileError::None;
}

} // namespace

FileError WriteTextLines(const QString& path, const QStringList& lines, QString* errorText) {
    return WriteBytesAtomically(path, JoinLines(lines), errorText);
}

FileError WriteTextContent(const QString& path, const QString& content, QString* errorText) {
    return WriteBytesAtomically(path, EncodeWindows1252(content), errorText);
}

FileError AppendTextLines(const QString& path, const QStringList& lines, QString* errorText) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (errorText)
            *errorText = file.errorString();
        return FileError::Unwritable;
    }
    const QByteArray bytes = JoinLines(lines);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (errorText)
            *errorText = file.errorString();
        return FileError::Unwritable;
    }
    return FileError::None;
}

} // namespace halvex
