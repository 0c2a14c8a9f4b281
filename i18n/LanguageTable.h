// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace halvex {

// The texts that every message box, status line and composed label takes its words from. Keys are
// matched without regard to letter case. Until a language file sets a text, the table holds the
// program's own English one (the text of the shipped English file), so that a message never shows up
// without words when no language file can be read. Only the language loader sets texts.
class LanguageTable {
public:
    static constexpr std::size_t KeyCount = 144;
    static const std::array<const char*, KeyCount>& Keys();

    // Every text in its built-in English.
    LanguageTable();

    // The text as last set, or its built-in English; empty for a key that is not in the table.
    QString text(QStringView key) const;
    // Sets the text of a known key; returns false for a key the table does not hold.
    bool setText(QStringView key, const QString& text);
    // Whether the table holds this key (without regard to letter case).
    static bool isKey(QStringView key);
    // The program's own English text of a key (empty for a key that is not in the table).
    static QString BuiltInText(QStringView key);

private:
    static int indexOf(QStringView key);
    std::array<QString, KeyCount> texts_;
};

} // namespace halvex
