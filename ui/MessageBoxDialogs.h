// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Dialogs.h"

class QMessageBox;
class QWidget;

namespace halvex {

class LanguageTable;

// The program's messages as modal message boxes over the main window: an OK box and a Yes/No box. The
// callers take the texts and titles from the language table, so a box shows exactly what the loaded
// language says, empty when no language file set the text. The buttons' words come from the same table.
class MessageBoxDialogs : public Dialogs {
public:
    // `parent` is the window the boxes stand over; it may be set later, while no box is open.
    explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // The table the buttons' words come from, read as each box opens; until it is set, and without it,
    // the buttons say what Qt says.
    void setTexts(const LanguageTable* texts) { texts_ = texts; }

    void tell(const QString& text, const QString& title) override;
    bool ask(const QString& text, const QString& title) override;

private:
    QWidget* parent_;
    const LanguageTable* texts_ = nullptr;
};

// Gives the OK, Yes, No and Cancel buttons that `box` holds the words of the loaded language
// (OkButtonText, YesButtonText, NoButtonText, CancelButtonText), each with its first letter as the key
// that presses it.
void ShowButtonTexts(QMessageBox& box, const LanguageTable& texts);

} // namespace halvex
