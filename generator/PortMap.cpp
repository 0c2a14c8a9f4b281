// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/PortMap.h"

#include "support/TextFile.h"

namespace halvex {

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
    for (QChar c : numberText)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    const int n = numberText.toInt(&ok);
    if (!ok || n < 1 || n > Ports)
        return false;

    const QStringView rest = trimmed.mid(equals + 1);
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

PortMapEntry PortMap::entry(int portNumber) const {
    if (portNumber < 1 || portNumber > Ports)
        return {};
    PortMapEntry e = entries_[std::size_t(portNumber - 1)];
    if (!e.mapped)
        e.path = DefaultPath(portNumber);
    return e;
}

} // namespace halvex
