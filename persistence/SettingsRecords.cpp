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

namespace detail {

namespace {

QString TrueFalse(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

bool ButtonHolds(const RecordMember& member, int button) {
    if (const auto* waveform = std::get_if<Waveform*>(&member))
        return WaveformButton(**waveform) == button;
    return **std::get_if<int*>(&member) == button;
}

void SetButton(const RecordMember& member, int button) {
    if (const auto* waveform = std::get_if<Waveform*>(&member))
        **waveform = WaveformOfButton(button);
    else
        **std::get_if<int*>(&member) = button;
}

} // namespace

int RecordEntries(RecordKind kind, const RecordMember& member) {
    return kind == RecordKind::Lines ? int((*std::get_if<QStringList*>(&member))->size()) : 1;
}

QString RecordText(RecordKind kind, int button, const RecordMember& member, int entry) {
    switch (kind) {
    case RecordKind::Text:
    case RecordKind::Notes:
        return **std::get_if<QString*>(&member);
    case RecordKind::CheckState:
    case RecordKind::Index:
        return QString::number(**std::get_if<int*>(&member));
    case RecordKind::Button:
    case RecordKind::ClearableButton:
        return TrueFalse(ButtonHolds(member, button));
    case RecordKind::Lines:
        return (*std::get_if<QStringList*>(&member))->at(entry);
    }
    return {};
}

void ReadRecord(RecordKind kind, int button, const RecordMember& member, const QString& value) {
    switch (kind) {
    case RecordKind::Text:
    case RecordKind::Notes:
        **std::get_if<QString*>(&member) = value;
        break;
    case RecordKind::CheckState: {
        const int state = RecordNumber(value);
        if (state >= 0 && state <= 2)
            **std::get_if<int*>(&member) = state;
        break;
    }
    case RecordKind::Index:
        **std::get_if<int*>(&member) = RecordNumber(value);
        break;
    case RecordKind::Button:
    case RecordKind::ClearableButton:
        if (value == u"True")
            SetButton(member, button);
        else if (kind == RecordKind::ClearableButton && value == u"False" && ButtonHolds(member, button))
            SetButton(member, 0); // the group keeps no selected button
        break;
    case RecordKind::Lines:
        (*std::get_if<QStringList*>(&member))->append(value);
        break;
    }
}

} // namespace detail

} // namespace halvex
