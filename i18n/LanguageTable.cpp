#include "i18n/LanguageTable.h"

namespace halvex {

const std::array<const char*, LanguageTable::KeyCount>& LanguageTable::Keys() {
    static const std::array<const char*, KeyCount> keys = {
        "DefaultControlToolTipText",
        "MSG1",
        "MSG2",
        "MSG3",
        "MSG4",
        "MSG5",
        "MSG6",
        "MSG7",
        "MSG8",
        "MSG9",
        "MSG10",
        "MSG11",
        "MSG12",
        "MSG13",
        "MSG14",
        "MSG15",
        "MSGBOX1TEXT",
        "MSGBOX1TITLE",
        "MSGBOX2TEXT",
        "MSGBOX2TITLE",
        "MSGBOX3TEXT",
        "MSGBOX3TITLE",
        "MSGBOX4TEXT",
        "MSGBOX4TITLE",
        "MSGBOX5TEXT",
        "MSGBOX5TITLE",
        "MSGBOX6TEXT",
        "MSGBOX6TITLE",
        "MSGBOX7TEXT",
        "MSGBOX7TITLE",
        "MSGBOX8TEXT",
        "MSGBOX8TITLE",
        "MSGBOX9TEXT",
        "MSGBOX9TITLE",
        "MSGBOX10TEXT",
        "MSGBOX10TITLE",
        "MSGBOX11TEXT",
        "MSGBOX11TITLE",
        "QuitMailWaitText",
    };
    return keys;
}

int LanguageTable::indexOf(QStringView key) {
    const auto& keys = Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (key.compare(QLatin1StringView(keys[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool LanguageTable::isKey(QStringView key) {
    return indexOf(key) >= 0;
}

QString LanguageTable::text(QStringView key) const {
    const int i = indexOf(key);
    return i < 0 ? QString() : texts_[std::size_t(i)];
}

bool LanguageTable::setText(QStringView key, const QString& text) {
    const int i = indexOf(key);
    if (i < 0)
        return false;
    texts_[std::size_t(i)] = text;
    return true;
}

} // namespace halvex
