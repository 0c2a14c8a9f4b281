// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "i18n/LanguageList.h"

#include <QGroupBox>

#include <array>
#include <vector>

class QPushButton;
class QRadioButton;

namespace halvex {

class LanguageTable;
struct Configuration;

// The language panel (Frame7), opened by the flag picture at the top of the window: one option button
// and one label per offered language (Option4 with Label6 "English" to Option17 with Label58
// "Pilipino"), a never-visible Option18 that only a stored setting selects, and the close button "X"
// (Command26). Choosing a language leaves the panel open.
//
// From the keyboard the arrow keys move the mark from row to row without loading anything; Return or
// Space loads the marked language, as a click does. When the keyboard leaves the rows without loading,
// the mark goes back to the language chosen last, so that the panel, and the setting saved from it,
// always name the language that is loaded.
class LanguagePanel : public QGroupBox {
    Q_OBJECT
public:
    // The panel's controls in the order Tab visits them.
    std::vector<QWidget*> tabOrder() const;
    static constexpr int Rows = LanguageRowCount;

    explicit LanguagePanel(QWidget* parent);

    // The option button of row `row` (0 for Option4, up to 13 for Option17; 14 is the hidden Option18).
    static QString OptionName(int row);

    // The selected option button's number (4 for Option4 ... 18 for the hidden Option18); 4 when none is
    // selected.
    int selectedOption() const;
    // Selects Option<option> without loading its language.
    void selectOption(int option);
    // The selected option as the configuration keeps it (0 when none is selected), and a kept option
    // selected without loading its language (0 changes nothing).
    void readSettings(Configuration& configuration) const;
    void showSettings(const Configuration& configuration);
    // The option button of row `row`, as OptionName names it.
    QRadioButton* option(int row) const { return options_[std::size_t(row)]; }
    // The close button "X" (Command26); Esc inside the panel clicks it.
    QPushButton* closeButton() const { return close_; }
    // Renames one row's label, named as the language list file names it; an unknown name changes nothing.
    void setRowCaption(const QString& label, const QString& caption);
    // The name the row of Option<option> shows; empty for the hidden Option18.
    QString optionCaption(int option) const;
    // The close button's name for a screen reader.
    void nameControls(const LanguageTable& texts);

signals:
    // The operator chose the language of row `row` (from 0).
    void languageChosen(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveMark(int row, int step);
    void KeepChosenMark();

    std::array<QRadioButton*, Rows + 1> options_{}; // Option4 .. Option18
    QPushButton* close_ = nullptr;
    int chosen_ = 0;      // the row chosen last, by a click, a key or a stored setting
    bool moving_ = false; // the arrow keys are moving the mark
};

} // namespace halvex
