// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QString;

namespace halvex {

// Keeps a text box on one line: a line break pasted or set into it becomes a blank at once, so the field
// holds what its one line in a file will hold.
void KeepOnOneLine(QLineEdit* field);

// The same with a line rule of the field's own: `oneLine` turns a text with line breaks into the one
// line the field keeps (a list of items takes a separator where a line ended).
void KeepOnOneLine(QLineEdit* field, QString (*oneLine)(const QString&));

} // namespace halvex
