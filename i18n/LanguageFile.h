// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "i18n/ControlKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace halvex {

class LanguageTable;

// A language file holds the texts of one language: Windows-1252, CR LF, one entry a line. An entry is a
// key, the separator " = " (blank, equals sign, blank) and the text in double quotes, the closing quote
// being the last character of the line:
//
//     MSG6 = "Database Entries"
//     Frame1.Caption = "Channel Data"
//     channel(a).tooltiptext = "Click here to control this channel"
//
// The key is matched without regard to letter case and must stand at the very start of the line,
// directly followed by " = " ("MSG6  = ..." is no entry). The text is cut by position, not by its
// quotes: everything after the separator except its first and its last character. So a blank after
// the closing quote keeps that quote in the text, and an unquoted `MSG8 = minutes` gives "inute".
// Every other line, a comment for instance, is ignored. When a key stands on two lines the later wins.
// A text cannot hold a line break.

// A text of the language table.
struct TableText {
    QString key; // the table's own spelling, e.g. "MSGBOX3TEXT"
    QString text;
};

// A text for a property of a control.
struct ControlText {
    const ControlKey* key; // never null; points into ControlKeys()
    QString text;
};

struct LanguageTexts {
    QList<TableText> tableTexts;     // one per table key the file holds, in the table's key order
    QList<ControlText> controlTexts; // one per control key the file holds, in ControlKeys() order
};

// One entry line: which key it holds and its text.
struct LanguageEntry {
    QString key; // in the program's spelling (LanguageTable::Keys() or ControlKey::key)
    QString text;
};

// The entry a line holds, or nothing when the line is no entry. A line whose key is followed by fewer
// than two characters after the separator has no text to cut and is no entry either: it changes
// nothing, rather than reusing some other text.
std::optional<LanguageEntry> ParseEntryLine(QStringView line);

// Every entry of a language file's lines, the later line winning.
LanguageTexts ParseLanguageFile(const QStringList& lines);

// Stores the table texts in the language table; the keys the file lacks keep their texts, and so do
// the message boxes' texts and titles (MSGBOX...) that the file leaves empty.
void ApplyTableTexts(const LanguageTexts& texts, LanguageTable& table);

} // namespace halvex
