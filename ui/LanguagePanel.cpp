// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LanguagePanel.h"

#include "i18n/LanguageList.h"
#include "i18n/LanguageTable.h"
#include "persistence/ConfigurationFile.h"
#include "ui/EventHooks.h"
#include "ui/FormBuilder.h"
#include "ui/WidgetColours.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>

namespace halvex {

namespace {

// Builds the rows of language buttons and keeps apart the row that is marked and the row that was
// chosen. A click emits languageChosen and records the row in chosen_; setting a button from code
// records it through the toggled signal without emitting. The arrow keys go through MoveMark,
// which raises moving_ so that the row is marked but not recorded. When the focus leaves the rows,
// KeepChosenMark puts the mark back on chosen_. Option numbers and row indexes differ by
// EnglishOption throughout.
const ControlSpec CloseButton[] = {
    {Kind::Button, "Command26", 1560, 240, 375, 375, "X", {Face::CourierNew, 12, true}},
};

} // namespace

QString LanguagePanel::OptionName(int row) {
    return QStringLiteral("Option%1").arg(EnglishOption + row);
}

LanguagePanel::LanguagePanel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("Frame7"));
    SetBackground(this, colours::LightCyan);
    // The names only live as long as this loop, so the rows are built one by one.
    for (int row = 0; row <= Rows; ++row) {
        // The control table holds bare pointers into this array, so it must stay alive until the
        // row is built and looked up.
        const QByteArray option = OptionName(row).toLatin1();
        // In twips: row 2 starts at 360 + 480 = 840. A row is 255 high but the step is 240, so
        // neighbours overlap by 15.
        const int top = 360 + 240 * row;
        if (row < Rows) {
            const ControlSpec controls[] = {
                {Kind::OptionButton, option.constData(), 120, top, 255, 255},
                {Kind::Label, LanguageRows()[std::size_t(row)].label, 480, top, 1035, 255,
                 LanguageRows()[std::size_t(row)].builtInCaption},
            };
            BuildControls(this, controls);
            auto* button = Control<QRadioButton>(this, option.constData());
            CaptionOf(button, Control<QLabel>(this, LanguageRows()[std::size_t(row)].label));
            options_[std::size_t(row)] = button;
            // A button marked by the arrow keys is already checked, so clicking it sends no
            // toggled signal; the row must therefore be recorded here as well. setChecked() never
            // sends clicked, so restoring a setting loads nothing.
            connect(button, &QRadioButton::clicked, this, [this, row] {
                chosen_ = row;
                emit languageChosen(row);
            });
            button->installEventFilter(this);
        } else {
            const ControlSpec hidden[] = {{Kind::OptionButton, option.constData(), 120, top, 255, 255}};
            BuildControls(this, hidden);
            options_[std::size_t(row)] = Control<QRadioButton>(this, option.constData());
            options_[std::size_t(row)]->hide();
        }
        // A stored setting or the loader selects a row by setting its button; the arrow keys only mark one.
        connect(options_[std::size_t(row)], &QRadioButton::toggled, this, [this, row](bool on) {
            if (on && !moving_)
                chosen_ = row;
        });
    }
    // Comes after the connections, but sends toggled and not clicked: row 0 is recorded and no
    // language is announced.
    options_[0]->setChecked(true);

    BuildControls(this, CloseButton);
    close_ = Control<QPushButton>(this, "Command26");
    SetButtonColour(close_, colours::LightRed);
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    // Goes through the button, so whatever else is connected to its click also runs on Esc.
    OnEscape(this, [this] { close_->click(); });
    hide();
}

bool LanguagePanel::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(options_.begin(), options_.end(), watched);
    if (found == options_.end())
        return false;
    const int row = int(found - options_.begin());
    if (event->type() == QEvent::KeyPress) {
        // Loading a language renames every control of the program; passing over a row must not do that.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        // Returning true keeps the arrow keys from the radio button's own handling, which would
        // move through the group by itself.
        case Qt::Key_Up:
        case Qt::Key_Left:
            MoveMark(row, -1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Right:
            MoveMark(row, 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Space is not listed here: it falls to the default branch and clicks through the
            // button's own handling.
            options_[std::size_t(row)]->click();
            return true;
        default:
            return false;
        }
    }
    // The application already names the new focus widget when this event arrives. A move to
    // another row is found in options_ and leaves the mark alone; a move elsewhere restores it.
    if (event->type() == QEvent::FocusOut &&
        std::find(options_.begin(), options_.end(), QApplication::focusWidget()) == options_.end())
        KeepChosenMark();
    return false;
}

void LanguagePanel::MoveMark(int row, int step) {
    const int to = row + step;
    // The mark stops at both ends without wrapping, and the hidden button at index Rows cannot be
    // reached.
    if (to < 0 || to >= Rows)
        return;
    // toggled is delivered inside setChecked(), so the flag need only be up around that call.
    moving_ = true;
    options_[std::size_t(to)]->setChecked(true);
    moving_ = false;
    options_[std::size_t(to)]->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void LanguagePanel::KeepChosenMark() {
    // If the mark had moved, this sends toggled and records the same row again, which changes
    // nothing.
    options_[std::size_t(chosen_)]->setChecked(true);
}

int LanguagePanel::selectedOption() const {
    for (std::size_t row = 0; row < options_.size(); ++row)
        if (options_[row]->isChecked())
            return EnglishOption + int(row);
    // Falls back to English, whereas readSettings() stores 0 when no button is checked.
    return EnglishOption;
}

void LanguagePanel::selectOption(int option) {
    const int row = option - EnglishOption;
    // Row Rows, the hidden button, is accepted here. With English at 4, option 18 gives row 14 and
    // is selected; option 3 gives row -1 and is ignored.
    if (row >= 0 && row <= Rows)
        options_[std::size_t(row)]->setChecked(true);
}

void LanguagePanel::setRowCaption(const QString& label, const QString& caption) {
    // The label is the button's buddy, so the new text also becomes the button's name for a screen
    // reader.
    if (auto* l = findChild<QLabel*>(label))
        l->setText(caption);
}

QString LanguagePanel::optionCaption(int option) const {
    const int row = option - EnglishOption;
    // Stricter than selectOption(): the hidden button has no label to read.
    if (row < 0 || row >= Rows)
        return {};
    const auto* label = findChild<QLabel*>(QString::fromLatin1(LanguageRows()[std::size_t(row)].label));
    return label ? label->text() : QString();
}

void LanguagePanel::nameControls(const LanguageTable& texts) {
    Control<QPushButton>(this, "Command26")->setAccessibleName(texts.text(u"CloseLanguagesText"));
}

std::vector<QWidget*> LanguagePanel::tabOrder() const {
    // The hidden button is in the list too; Qt passes over invisible widgets when tabbing.
    std::vector<QWidget*> order(options_.begin(), options_.end());
    order.push_back(Control<QWidget>(this, "Command26"));
    return order;
}

void LanguagePanel::readSettings(Configuration& configuration) const {
    configuration.languageOption = 0;
    for (std::size_t row = 0; row < options_.size(); ++row)
        if (options_[row]->isChecked())
            configuration.languageOption = EnglishOption + int(row);
}

void LanguagePanel::showSettings(const Configuration& configuration) {
    // Skipping 0 leaves the present mark in place, so a configuration without a selection does not
    // clear the row set at construction.
    if (configuration.languageOption != 0)
        selectOption(configuration.languageOption);
}

} // namespace halvex
