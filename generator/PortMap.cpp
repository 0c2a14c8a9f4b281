// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/PortMap.h"

#include "support/TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <optional>

namespace halvex {

// Turns text lines into a table of port devices and answers lookups from it. Load reads the lines,
// Parse stores each one that ParseLine accepts at port number minus one, and entry supplies a
// platform default for unmapped ports. ParseLine sets its outputs only after its last check.
bool PortMap::ParseLine(QStringView line, int& number, PortMapEntry& entry) {
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return false;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return false;
    const QStringView numberText = trimmed.left(equals).trimmed();
    if (numberText.isEmpty())
        return false;
    // toInt would accept a sign, so "+5" is turned away here; too many digits for an int clear ok
    // below.
    for (QChar c : numberText)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    const int n = numberText.toInt(&ok);
    if (!ok || n < 1 || n > Ports)
        return false;

    const QStringView rest = trimmed.mid(equals + 1);
    // Only the first bar splits, so a device name may itself contain "|"; "2=|X" leaves an empty
    // path and is rejected.
    const qsizetype bar = rest.indexOf(u'|');
    const QStringView path = (bar < 0 ? rest : rest.left(bar)).trimmed();
    if (path.isEmpty())
        return false;
    number = n;
    entry.path = path.toString();
    entry.deviceName = bar < 0 ? QString() : rest.mid(bar + 1).trimmed().toString();
    entry.mapped = true;
    return true;
}

PortMap PortMap::Parse(const QStringList& lines) {
    PortMap map;
    for (const QString& line : lines) {
        int n = 0;
        PortMapEntry e;
        if (ParseLine(line, n, e))
            map.entries_[std::size_t(n - 1)] = std::move(e);
    }
    return map;
}

PortMap PortMap::Load(const QString& folder) {
    const TextFileContent content = ReadTextLines(FindFileNoCase(folder, QString::fromLatin1(FileName)));
    return Parse(content.lines);
}

namespace {

// A file's modification time (milliseconds since the epoch, in UTC: no time zone is looked up, which
// would cost more than the rest of a call) and its size; no time when there is no file.
struct FileStamp {
    std::optional<qint64> time;
    qint64 size = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path) {
    const QFile file(path);
    const QDateTime time = file.fileTime(QFileDevice::FileModificationTime);
    if (!time.isValid())
        return {};
    return {time.toMSecsSinceEpoch(), file.size()};
}

} // namespace

PortMap PortMap::LoadUnlessUnchanged(const QString& folder) {
    struct Seen {
        QString folder;
        QString file;
        FileStamp stamp;
        PortMap map;
    };
    static QMutex mutex;
    static Seen seen;
    const QMutexLocker lock(&mutex);
    // A file written over or renamed into place changes its time or its size; a file taken away is seen
    // missing. The clock the file system stamps them with moves in steps, so two changes close together
    // may carry one time: a time from the last seconds proves nothing yet. Without a file the folder is
    // listed each time, as the program's own files come and go beside it.
    const qint64 settled = QDateTime::currentMSecsSinceEpoch() - 2000;
    if (folder == seen.folder && !seen.file.isEmpty()) {
        const FileStamp now = StampOf(seen.file);
        if (now.time && now == seen.stamp && *now.time < settled)
            return seen.map;
    }
    seen = Seen{};
    seen.folder = folder;
    const QString path = FindFileNoCase(folder, QString::fromLatin1(FileName));
    const FileStamp stamp = StampOf(path);
    if (stamp.time) {
        seen.file = path;
        seen.stamp = stamp;
    }
    seen.map = Parse(ReadTextLines(path).lines);
    return seen.map;
}

PortMapEntry PortMap::entry(int portNumber) const {
    if (portNumber < 1 || portNumber > Ports)
        return {};
    PortMapEntry e = entries_[std::size_t(portNumber - 1)];
    // The default goes into the copy, so the table is unchanged and mapped stays false.
    if (!e.mapped)
        e.path = DefaultPath(portNumber);
    return e;
}

} // namespace halvex
