// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace halvex {

// Reads a list of port numbers and ranges such as "1-8" or "1,3,5-7". Every number is 1 to 127; a
// range runs upwards. The result is sorted without repeats; nothing when the text does not fit.
std::optional<QList<int>> ParsePortList(QStringView text);

// A port pulled out (plugged false) or put back, `ms` after the bank starts.
struct PlugEvent {
    int port = 0;
    int ms = 0;
    bool plugged = false;

    bool operator==(const PlugEvent&) const = default;
};

// Reads the PORT@SECONDS items of --unplug and --replug: a port of `ports`, SECONDS from 0 to 1000000,
// decimals allowed. Every port starts plugged in; in time, a port is pulled only while it is in and put
// back only while it is out, never twice at one moment. The events come sorted by time (a pull before a
// return of another port at the same moment); nothing, and `errorText` says why, when an item is wrong.
std::optional<QList<PlugEvent>> ParsePlugEvents(const QStringList& unplugs, const QStringList& replugs,
                                                const QList<int>& ports, QString* errorText = nullptr);

} // namespace halvex
