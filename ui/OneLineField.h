// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

namespace halvex {

// Keeps a text box on one line: a line break pasted or set into it becomes a blank at once, so the field
// holds what its one line in a file will hold.
void KeepOnOneLine(QLineEdit* field);

} // namespace halvex
