// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/LanguageFile.h"

#include "i18n/LanguageTable.h"

#include <array>
#include <vector>

namespace halvex {

namespace {

constexpr QLatin1StringView kSeparator(" = ");

int TableKeyIndex(QStringView key) {
    const auto& keys = LanguageTable::Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (key.compare(QLatin1StringView(keys[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The key of an entry line: one of the table's or one of the controls'.
struct EntryMatch {
    int tableIndex = -1;
    const ControlKey* control = nullptr;
    QString text;
};

std::optional<EntryMatch> MatchEntryLine(QStringView line) {
    // No key holds a blank, so a line that begins with a key and " = " has its first separator right
    // after the key: what stands before the first separator is the only key the line can begin with.
    const qsizetype at = line.indexOf(kSeparator);
    if (at < 0)
        return std::nullopt;
    const QStringView rest = line.mid(at + kSeparator.size());
    if (rest.size() < 2)
        return std::nullopt;
    const QStringView key = line.left(at);
    EntryMatch match;
    match.tableIndex = TableKeyIndex(key);
    if (match.tableIndex < 0)
        match.control = FindControlKey(key);
    if (match.tableIndex < 0 && !match.control)
        return std::nullopt;
    match.text = rest.mid(1, rest.size() - 2).toString();
    return match;
}

} // namespace

std::optional<LanguageEntry> ParseEntryLine(QStringView line) {
    std::optional<EntryMatch> match = MatchEntryLine(line);
    if (!match)
        return std::nullopt;
    const QString key = match->control
                            ? QString::fromLatin1(match->control->key)
                            : QString::fromLatin1(LanguageTable::Keys()[std::size_t(match->tableIndex)]);
    return LanguageEntry{key, std::move(match->text)};
}

LanguageTexts ParseLanguageFile(const QStringList& lines) {
    const auto controlKeys = ControlKeys();
    std::array<std::optional<QString>, LanguageTable::KeyCount> table;
    std::vector<std::optional<QString>> controls(controlKeys.size());

    for (const QString& line : lines) {
        std::optional<EntryMatch> match = MatchEntryLine(line);
        if (!match)
            continue;
        if (match->control)
            controls[std::size_t(match->control - controlKeys.data())] = std::move(match->text);
        else
            table[std::size_t(match->tableIndex)] = std::move(match->text);
    }

    LanguageTexts texts;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i])
            texts.tableTexts.append({QString::fromLatin1(LanguageTable::Keys()[i]), *table[i]});
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i])
            texts.controlTexts.append({&controlKeys[i], *controls[i]});
    }
    return texts;
}

void ApplyTableTexts(const LanguageTexts& texts, LanguageTable& table) {
    for (const TableText& t : texts.tableTexts) {
        // A message box asks or tells with these texts; left empty in a file (a translation not yet
        // written), it would show up without words, so the text in place stands.
        if (t.text.isEmpty() && t.key.startsWith(QStringLiteral("MSGBOX"), Qt::CaseInsensitive))
            continue;
        table.setText(t.key, t.text);
    }
}

} // namespace halvex
