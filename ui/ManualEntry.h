// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/CustomSetLine.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace halvex {

class Dialogs;
class LanguageTable;

// The window "Manual Program Entry" (ManualEntry) where the operator types a frequency set of their own:
// a name (Text7), the frequencies (Text8), a default dwell (Text9) and a description (Text5). "Write To
// File" (Command5) appends the set to custom.csv in the working folder and reloads the database, so the
// set shows at once under CUST; "Cancel" (Command6) drops what was typed. Either one hides the window.
//
// It does not block the main window. The typed texts stay while the window is hidden, until Write or
// Cancel clears them.
class ManualEntry : public QWidget {
    Q_OBJECT
public:
    // `reloadDatabase` runs the main window's "Reload Database" (Command17), so the reload after a write
    // or a cancel is exactly the operator's. `dialogs` tells the operator when custom.csv cannot be
    // written. The window is a window of its own whatever `parent` is; with no parent, a by-name look-up in
    // the main window never finds its controls, whose names (Text7, Label30, ...) the main window uses too.
    ManualEntry(QString workingFolder, std::function<void()> reloadDatabase, Dialogs& dialogs,
                QWidget* parent = nullptr);

    void setWorkingFolder(const QString& folder) { workingFolder_ = folder; }
    // The language table the window's messages and the texts of its two buttons come from; the buttons
    // take the loaded language's texts at once, and again at each later call.
    void setLanguage(const LanguageTable& texts);

    // OpenCustomEntry: shows the window without waiting, on top, with the focus in the name field.
    void Open();
    // WriteCustomSet, what "Write To File" does.
    void WriteCustomSet();
    // CancelCustomEntry, what "Cancel" does.
    void CancelCustomEntry();

    // What the four fields hold now.
    CustomSet typed() const;

    QLineEdit* nameField() const { return name_; }
    QLineEdit* frequenciesField() const { return frequencies_; }
    QLineEdit* dwellField() const { return dwell_; }
    QLineEdit* descriptionField() const { return description_; }
    QPushButton* writeButton() const { return write_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLineEdit* fieldOf(CustomSetField field) const;
    void ShowTyped(const CustomSet& set);
    void SetNormalColours();
    void ClearFields();

    QString workingFolder_;
    std::function<void()> reloadDatabase_;
    const LanguageTable* texts_ = nullptr;
    Dialogs& dialogs_;
    QLineEdit* name_;
    QLineEdit* frequencies_;
    QLineEdit* dwell_;
    QLineEdit* description_;
    QPushButton* write_;
    QPushButton* cancel_;
    bool placed_ = false; // centred over the main window the first time, where the operator left it after
};

} // namespace halvex
