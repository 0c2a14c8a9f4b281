#include "i18n/Messages.h"

#include "i18n/LanguageTable.h"

namespace halvex {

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

QString SerialAccessNotice(const LanguageTable& table, const QList<std::pair<int, QString>>& refused) {
    QString text = table.text(u"SerialAccessText");
    for (const auto& [channelNumber, why] : refused)
        text +=
            u'\n' + table.text(u"MSG15") + u' ' + QString::number(channelNumber) + QStringLiteral(": ") + why;
    return text;
}

} // namespace halvex
