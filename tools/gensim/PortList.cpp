#include "PortList.h"

#include <algorithm>

namespace halvex {

namespace {

std::optional<int> PortNumber(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n < 1 || n > 127)
        return std::nullopt;
    return n;
}

} // namespace

std::optional<QList<int>> ParsePortList(QStringView text) {
    QList<int> ports;
    for (QStringView item : text.split(u',')) {
        const qsizetype dash = item.indexOf(u'-');
        const auto first = PortNumber(dash < 0 ? item : item.left(dash));
        const auto last = dash < 0 ? first : PortNumber(item.mid(dash + 1));
        if (!first || !last || *last < *first)
            return std::nullopt;
        for (int n = *first; n <= *last; ++n)
            ports.append(n);
    }
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

} // namespace halvex
