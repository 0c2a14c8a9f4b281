// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace halvex {

// The modal messages of the program: an OK box that tells, and a Yes/No box that asks. The window
// shows them with QMessageBox; tests script the answers. Texts and titles come from the language table.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void tell(const QString& text, const QString& title) = 0;
    // Returns true for Yes.
    virtual bool ask(const QString& text, const QString& title) = 0;
};

} // namespace halvex
