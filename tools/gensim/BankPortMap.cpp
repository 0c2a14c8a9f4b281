// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankPortMap.h"

#include "support/Channels.h"

namespace halvex {

// Turns port map lines into PortMapLine values and back. Reading splits at the first "=" and then
// at the first "|" after it, and gives nothing unless both a port in range and a path are found.
std::optional<PortMapLine> ReadPortMapLine(QStringView line) {
    // A comment's "#" stands where the port number would.
    line = line.trimmed();
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    const QStringView number = line.left(equals).trimmed();
    if (number.isEmpty())
        return std::nullopt;
    int port = 0;
    for (QChar c : number) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        port = port * 10 + (c.unicode() - u'0');
        // Checked after each digit, so a long number stops before it can overflow: "1280" ends at
        // 128. Leading zeros pass, "007" being 7.
        if (port > ChannelCount)
            return std::nullopt;
    }
    if (port < 1)
        return std::nullopt;
    const QStringView rest = line.mid(equals + 1);
    const qsizetype bar = rest.indexOf(u'|');
    PortMapLine mapped;
    mapped.port = port;
    mapped.path = (bar < 0 ? rest : rest.left(bar)).trimmed().toString();
    if (mapped.path.isEmpty())
        return std::nullopt;
    // Later bars stay in the name: "5=/dev/x|A|B" gives "A|B".
    if (bar >= 0)
        mapped.deviceName = rest.mid(bar + 1).trimmed().toString();
    return mapped;
}

QString PortMapLineText(const PortMapLine& line) {
    QString text = QString::number(line.port) + u'=' + line.path;
    if (!line.deviceName.isEmpty())
        text += u'|' + line.deviceName;
    return text;
}

} // namespace halvex
