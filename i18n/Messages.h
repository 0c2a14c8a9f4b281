// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

namespace halvex {

class LanguageTable;

// Messages made of a text of the language table and details that only the program knows. The words come
// from the table, so they follow the operator's language; names, addresses and the system's own reasons
// stand as they are.

// A line of the Advanced menu's device list about one channel's port: MSG15, the channel number, ": "
// and the text of `key` ("Channel 3: cannot be opened"). It names no device and no reason, so that it
// fits the list's width in every language.
QString ChannelPortLine(const LanguageTable& table, int channelNumber, QStringView key);

// The device list's line about a channel whose port reaches the generator another channel already owns:
// the channel's port line with PortOwnedText, then the owner's number ("Channel 7: already used by
// channel 3").
QString ChannelOwnedLine(const LanguageTable& table, int channelNumber, int ownerNumber);

// The notice of a report that could not be delivered: EmailNotSentText, the recipient, ": " and the
// reason ("The report could not be sent to a@example.org: the mail program ended with 1").
QString EmailNotSentNotice(const LanguageTable& table, const QString& recipient, const QString& why);

// The one notice of a report that reached none or only some of its recipients (recipient, reason). When
// every message failed for the same reason, the recipients stand in one line ("The report could not be
// sent to a@example.org, b@example.org: no mail program"); otherwise each stands on a line of its own
// with its reason.
QString EmailNotSentNotice(const LanguageTable& table, const QList<std::pair<QString, QString>>& failed);

// The notice of the serial ports that this user may not open: SerialAccessText, then one line a port,
// MSG15, the channel number, ": " and the system's reason ("Channel 3: cannot open /dev/ttyUSB2:
// Permission denied").
QString SerialAccessNotice(const LanguageTable& table, const QList<std::pair<int, QString>>& refused);

// The notice of the serial ports that another program holds: PortsInUseText, then one line a port as in
// SerialAccessNotice.
QString PortsInUseNotice(const LanguageTable& table, const QList<std::pair<int, QString>>& inUse);

// Label47 beside the gate box: GateLabelText with the gate's frequency in place of %1 ("4 Hz Gate.").
QString GateCaption(const LanguageTable& table, const QString& gateHertz);

} // namespace halvex
