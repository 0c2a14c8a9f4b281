// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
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

// How a record read from a file changes a control of the main window. The window applies the settings
// in file order to the controls named, so each control reacts as it does to the operator.
struct ControlSetting {
    enum class Action {
        SetText,     // a text box takes `text`, unchecked
        SetState,    // a check box takes the state `number` (0, 1 or 2)
        Select,      // an option button is selected (and the others of its group deselected)
        Clear,       // an option button is cleared
        SelectIndex, // a drop-down selects entry `number`; an index outside its list changes nothing
        Append,      // a list gets `text` as its new last entry
    };
    QString control;
    Action action = Action::SetText;
    QString text;
    int number = 0;

    friend bool operator==(const ControlSetting&, const ControlSetting&) = default;
};

// A check box state or a drop-down index as a record holds it: the leading number of the value,
// brought to the nearest whole number with halves to even.
int RecordNumber(const QString& value);

} // namespace halvex
