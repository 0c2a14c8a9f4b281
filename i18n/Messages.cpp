// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/Messages.h"

#include "i18n/LanguageTable.h"

#include <QStringList>

namespace halvex {

// The number is printed as given, so callers pass the channel's number and not its zero-based
// index. A key the table does not hold gives an empty text, and the line then ends after the colon
// and space.
QString ChannelPortLine(const LanguageTable& table, int channelNumber, QStringView key) {
    return table.text(u"MSG15") + u' ' + QString::number(channelNumber) + QStringLiteral(": ") +
           table.text(key);
}

QString ChannelOwnedLine(const LanguageTable& table, int channelNumber, int ownerNumber) {
    return ChannelPortLine(table, channelNumber, u"PortOwnedText") + u' ' + QString::number(ownerNumber);
}

QString EmailNotSentNotice(const LanguageTable& table, const QString& recipient, const QString& why) {
    return table.text(u"EmailNotSentText") + u' ' + recipient + QStringLiteral(": ") + why;
}

// An empty list gives an empty string, without even the opening text.
QString EmailNotSentNotice(const LanguageTable& table, const QList<std::pair<QString, QString>>& failed) {
    if (failed.isEmpty())
        return {};
    // Each reason is compared with the first one, so a single failure always takes the one-line
    // form.
    bool oneReason = true;
    QStringList recipients;
    for (const auto& [to, why] : failed) {
        recipients.append(to);
        oneReason = oneReason && why == failed.front().second;
    }
    // Two recipients with the same reason become "a, b" and go through the overload above as if
    // they were one recipient.
    if (oneReason)
        return EmailNotSentNotice(table, recipients.join(QStringLiteral(", ")), failed.front().second);
    // With differing reasons the colon closes the heading, and each recipient starts a new line
    // below it.
    QString text = table.text(u"EmailNotSentText") + u':';
    for (const auto& [to, why] : failed)
        text += u'\n' + to + QStringLiteral(": ") + why;
    return text;
}

namespace {

// Shared by both port notices, which differ only in the heading's key. An empty list still returns
// the heading, unlike the e-mail notice, so callers decide whether there is anything to show.
QString PortsNotice(const LanguageTable& table, QStringView key,
                    const QList<std::pair<int, QString>>& ports) {
    QString text = table.text(key);
    for (const auto& [channelNumber, why] : ports)
        text +=
            u'\n' + table.text(u"MSG15") + u' ' + QString::number(channelNumber) + QStringLiteral(": ") + why;
    return text;
}

} // namespace

QString SerialAccessNotice(const LanguageTable& table, const QList<std::pair<int, QString>>& refused) {
    return PortsNotice(table, u"SerialAccessText", refused);
}

QString PortsInUseNotice(const LanguageTable& table, const QList<std::pair<int, QString>>& inUse) {
    return PortsNotice(table, u"PortsInUseText", inUse);
}

// The frequency replaces %1 in the table's text, so a translation can put it anywhere but has to
// keep the marker.
QString GateCaption(const LanguageTable& table, const QString& gateHertz) {
    return table.text(u"GateLabelText").arg(gateHertz);
}

} // namespace halvex
