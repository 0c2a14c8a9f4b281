// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Waveform.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace halvex {

// The settings record format of the configuration file and the channel option files:
//
//   "Text2=1"
//   "Text6=first line of the notes, with a comma
//   second line"
//   "List4=255-256=10,300"
//
// One record a line (CR LF), the key ending in "=" directly followed by the value, the whole record in
// one pair of double quotes. Values are never escaped; instead the writer keeps every value from ending
// its record: a double quote is written as the right double quotation mark (QuoteStandIn, byte 0x94),
// and a line break as a blank, except in a multi-line value (the notes), whose lines are joined by CR LF
// inside the quotes. Reading goes field by field: a field that begins with a double quote runs to the
// next double quote (so it may hold commas and line breaks); any other field ends at the next comma or at
// the end of its line. A file written before this rule whose value holds a double quote is cut there.

// One record: the key with its "=", and the value.
struct SettingsRecord {
    QString key;
    QString value;
    bool multiLine = false; // the value keeps its line breaks, each written as CR LF
};

// The whole file text for these records, each value made safe as described above.
QString FormatSettingsRecords(const std::vector<SettingsRecord>& records);

// Splits a file's text into its fields, quotes dropped.
QStringList ReadSettingsFields(const QString& content);

// The value of a field when the field begins with `key` (case-sensitive, the key ending in "="): every
// character after the field's first "=".
std::optional<QString> FieldValue(const QString& field, const QString& key);

// How a record's value is kept in the member of its struct.
enum class RecordKind {
    Text,            // a one-line text
    Notes,           // a text whose line breaks are kept, each as CR LF
    CheckState,      // a check box state: 0, 1 or 2; another number in a file is not taken
    Index,           // a drop-down entry, -1 for none; the caller decides whether an entry is in its list
    Button,          // one option button of a group: "True" when the group's member holds `button`
    ClearableButton, // the same, and "False" read back clears the group when it holds `button`
    Lines,           // one record per entry of a list; each record read adds an entry
};

// A struct member as a record reaches it.
using RecordMember = std::variant<QString*, int*, Waveform*, QStringList*>;

// One record of a settings file: its key (the control's name, without the "="), its kind and the member
// of the file's struct `S` that keeps it. A file's table lists its records in the order they are written;
// the writer and the reader both go by it, so a key is spelled in one place.
template <class S> struct RecordRow {
    QString key;
    RecordKind kind;
    RecordMember (*member)(S&);
    int button = 0; // Button, ClearableButton: the value of the group's member this button stands for
};

namespace detail {
QString RecordText(RecordKind kind, int button, const RecordMember& member, int entry);
int RecordEntries(RecordKind kind, const RecordMember& member);
void ReadRecord(RecordKind kind, int button, const RecordMember& member, const QString& value);
} // namespace detail

// The records of `values`, row by row; a Lines row gives one record per entry.
template <class S>
std::vector<SettingsRecord> RecordsOf(const std::vector<RecordRow<S>>& table, const S& values) {
    std::vector<SettingsRecord> records;
    S& v = const_cast<S&>(values); // the members are only read
    for (const RecordRow<S>& row : table) {
        const RecordMember member = row.member(v);
        const int entries = detail::RecordEntries(row.kind, member);
        for (int entry = 0; entry < entries; ++entry)
            records.push_back({row.key + u'=', detail::RecordText(row.kind, row.button, member, entry),
                               row.kind == RecordKind::Notes});
    }
    return records;
}

// Reads a file's text into `values`, field by field in file order: a member whose record is not in the
// file keeps what it holds, and a value its kind does not take changes nothing.
template <class S>
void ReadRecords(const std::vector<RecordRow<S>>& table, const QString& content, S& values) {
    for (const QString& field : ReadSettingsFields(content)) {
        if (!field.contains(u'='))
            continue;
        for (const RecordRow<S>& row : table)
            if (const auto value = FieldValue(field, row.key + u'='))
                detail::ReadRecord(row.kind, row.button, row.member(values), *value);
    }
}

// A check box state or a drop-down index as a record holds it: the leading number of the value,
// brought to the nearest whole number with halves to even.
int RecordNumber(const QString& value);

} // namespace halvex
