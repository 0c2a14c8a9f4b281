#include "generator/LineSettings.h"

#include <QList>

namespace halvex {

namespace {

bool AllDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool ParseLineSettings(QStringView text, LineSettings& settings) {
    const auto fields = text.split(u',');
    if (fields.size() != 4)
        return false;
    LineSettings s;

    const QStringView baud = fields[0].trimmed();
    bool ok = false;
    s.baudRate = AllDigits(baud) ? baud.toInt(&ok) : 0;
    if (!ok || s.baudRate <= 0)
        return false;

    const QStringView parity = fields[1].trimmed();
    if (parity.size() != 1)
        return false;
    const char p = char(parity[0].toLower().unicode());
    if (p != 'n' && p != 'e' && p != 'o' && p != 'm' && p != 's')
        return false;
    s.parity = p;

    const QStringView data = fields[2].trimmed();
    if (data.size() != 1 || data[0] < u'5' || data[0] > u'8')
        return false;
    s.dataBits = data[0].unicode() - u'0';

    const QStringView stop = fields[3].trimmed();
    if (stop == u"1")
        s.stopBits = LineSettings::StopBits::One;
    else if (stop == u"1.5")
        s.stopBits = LineSettings::StopBits::OneAndHalf;
    else if (stop == u"2")
        s.stopBits = LineSettings::StopBits::Two;
    else
        return false;

    settings = s;
    return true;
}

QString LineSettingsText(const LineSettings& s) {
    const char* stop = s.stopBits == LineSettings::StopBits::One          ? "1"
                       : s.stopBits == LineSettings::StopBits::OneAndHalf ? "1.5"
                                                                          : "2";
    return QStringLiteral("%1,%2,%3,%4")
        .arg(s.baudRate)
        .arg(QLatin1Char(s.parity))
        .arg(s.dataBits)
        .arg(QLatin1String(stop));
}

} // namespace halvex
