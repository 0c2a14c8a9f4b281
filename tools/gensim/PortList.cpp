// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortList.h"

#include <algorithm>

namespace halvex {

namespace {

// Turns the text of the command line options into checked port numbers and a timetable of pulls
// and returns. Each port number goes through one strict reader, which takes one to three ASCII
// digits with blanks around them and a value from 1 to 127. Plug items are read one by one, sorted
// by time and then replayed against a list of the ports that are out, so a timetable that could
// not happen is refused before anything runs. A single bad item makes the whole result empty.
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

// "PORT@SECONDS"
std::optional<PlugEvent> ReadPlugItem(QStringView item, bool plugged, const QList<int>& ports) {
    const qsizetype at = item.indexOf(u'@');
    if (at < 0)
        return std::nullopt;
    // Cuts at the first @, so a second one lands in the seconds and makes the number unreadable:
    // "3@5@6" fails on "5@6".
    const auto port = PortNumber(item.left(at));
    bool ok = false;
    const double seconds = item.mid(at + 1).toDouble(&ok);
    // Written so that a NaN fails too.
    if (!port || !ports.contains(*port) || !ok || !(seconds >= 0 && seconds <= 1e6))
        return std::nullopt;
    // Rounds to the nearest millisecond: 1.5 gives 1500 and 0.0004 gives 0. The upper limit of 1e6
    // seconds gives 1000000000, which still fits a 32-bit int.
    return PlugEvent{*port, int(seconds * 1000.0 + 0.5), plugged};
}

} // namespace

std::optional<QList<PlugEvent>> ParsePlugEvents(const QStringList& unplugs, const QStringList& replugs,
                                                const QList<int>& ports, QString* errorText) {
    auto fail = [&](bool plugged, const QString& item, const QString& why) {
        if (errorText)
            *errorText = QStringLiteral("bad --%1 %2%3").arg(plugged ? "replug" : "unplug", item, why);
        return std::nullopt;
    };
    struct Item {
        PlugEvent event;
        QString text;
    };
    // The typed text travels with its event, so that an error found after sorting can still quote
    // the item as it was given.
    QList<Item> items;
    for (bool plugged : {false, true}) {
        for (const QString& text : plugged ? replugs : unplugs) {
            const auto event = ReadPlugItem(text, plugged, ports);
            if (!event)
                return fail(plugged, text, {});
            items.append({*event, text});
        }
    }
    // The replay below needs time order, while the items arrive with all pulls first and then all
    // returns.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.event.ms != b.event.ms ? a.event.ms < b.event.ms : !a.event.plugged && b.event.plugged;
    });
    QList<int> out; // ports pulled at the moment
    QList<PlugEvent> events;
    for (const Item& item : items) {
        const PlugEvent& e = item.event;
        for (const PlugEvent& earlier : events)
            if (earlier.port == e.port && earlier.ms == e.ms)
                return fail(e.plugged, item.text,
                            QStringLiteral(": port %1 changes twice at once").arg(e.port));
        // A return needs its port in `out` and a pull needs it absent. With pulls of port 3 at 2
        // and 5 seconds and a return at 9, the pull at 5 is refused.
        if (e.plugged != out.contains(e.port))
            return fail(e.plugged, item.text,
                        e.plugged ? QStringLiteral(": port %1 is not pulled then").arg(e.port)
                                  : QStringLiteral(": port %1 is pulled already").arg(e.port));
        if (e.plugged)
            out.removeOne(e.port);
        else
            out.append(e.port);
        events.append(e);
    }
    return events;
}

// Traced for "5-7,6,1": the items add 5, 6, 7, 6, 1, sorting gives 1, 5, 6, 6, 7, and the result
// is 1, 5, 6, 7. An empty item, as in "1,,3", fails the whole list.
std::optional<QList<int>> ParsePortList(QStringView text) {
    QList<int> ports;
    for (QStringView item : text.split(u',')) {
        const qsizetype dash = item.indexOf(u'-');
        const auto first = PortNumber(dash < 0 ? item : item.left(dash));
        // A single number is a range of one. The cut is at the first dash, so "1-2-3" fails
        // because "2-3" is no number.
        const auto last = dash < 0 ? first : PortNumber(item.mid(dash + 1));
        if (!first || !last || *last < *first)
            return std::nullopt;
        for (int n = *first; n <= *last; ++n)
            ports.append(n);
    }
    std::sort(ports.begin(), ports.end());
    // Removes only neighbouring repeats, so the sort must come first.
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

} // namespace halvex
