// SPDX-License-Identifier: GPL-3.0-or-later
#include "persistence/SettingsRecords.h"

#include "support/FreeText.h"
#include "support/Numbers.h"
#include "support/TextFile.h"

namespace halvex {

QString FormatSettingsRecords(const std::vector<SettingsRecord>& records) {
    QString text;
    for (const SettingsRecord& r : records) {
        text += u'"';
        text += r.key;
        text += QuoteSafeText(r.multiLine ? CrLfLineText(r.value) : OneLineText(r.value));
        text += QStringLiteral("\"\r\n");
    }
    return text;
}

QStringList ReadSettingsFields(const QString& content) {
    QStringList fields;
    const qsizetype n = content.size();
    qsizetype i = 0;
    // An unquoted field ends at the file's own line end: in a CR LF file a lone LF or CR is data.
    const bool crLf = EndsLinesWithCrLf(content);
    auto atLineEnd = [&](qsizetype k) { return LineEndAt(content, k, crLf) > 0; };
    auto skipLineEnd = [&] {
        if (i < n)
            i += LineEndAt(content, i, crLf);
    };
    while (i < n) {
        // Blanks before a field are not part of it; an empty line holds no field.
        while (i < n && (content[i] == u' ' || content[i] == u'\t'))
            ++i;
        if (i >= n)
            break;
        if (atLineEnd(i)) {
            skipLineEnd();
            continue;
        }
        if (content[i] == u'"') {
            const qsizetype close = content.indexOf(u'"', i + 1);
            if (close < 0) {
                fields.append(content.mid(i + 1));
                break;
            }
            fields.append(content.mid(i + 1, close - i - 1));
            i = close + 1;
            // Whatever stands between the closing quote and the next separator is dropped.
            while (i < n && content[i] != u',' && !atLineEnd(i))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && content[i] != u',' && !atLineEnd(i))
                ++i;
            fields.append(content.mid(start, i - start));
        }
        if (i < n && content[i] == u',')
            ++i;
        else
            skipLineEnd();
    }
    return fields;
}

std::optional<QString> FieldValue(const QString& field, const QString& key) {
    if (!field.startsWith(key))
        return std::nullopt;
    const qsizetype eq = field.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return field.mid(eq + 1);
}

int RecordNumber(const QString& value) {
    return RoundToInt32(LeadingNumber(value));
}

} // namespace halvex
