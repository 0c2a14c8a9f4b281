// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Dialogs.h"

class QWidget;

namespace halvex {

// The program's messages as modal message boxes over the main window: an OK box and a Yes/No box. The
// callers take the texts and titles from the language table, so a box shows exactly what the loaded
// language says, empty when no language file set the text.
class MessageBoxDialogs : public Dialogs {
public:
    // `parent` is the window the boxes stand over; it may be set later, while no box is open.
    explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void tell(const QString& text, const QString& title) override;
    bool ask(const QString& text, const QString& title) override;

private:
    QWidget* parent_;
};

} // namespace halvex
