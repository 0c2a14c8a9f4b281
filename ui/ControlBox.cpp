// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlBox.h"

#include "i18n/LanguageTable.h"
#include "ui/Accessibility.h"
#include "ui/EventHooks.h"
#include "ui/FormBuilder.h"
#include "ui/WidgetColours.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>

namespace halvex {

namespace {

// The frame's face is for its caption (the channel number) and its lists; the buttons keep the window's
// face, in which their captions fit them.
constexpr FontSpec ButtonFont{Face::MsSansSerif, 8.25};

const ControlSpec Controls[] = {
    {Kind::Button, "Start", 120, 360, 735, 375, "Start", ButtonFont},
    {Kind::ToggleButton, "Pause", 120, 840, 735, 375, "Pause", ButtonFont},
    {Kind::ToggleButton, "Hold", 120, 1320, 735, 375, "Hold", ButtonFont},
    {Kind::Button, "Finish", 120, 1800, 735, 375, "Stop", ButtonFont},
    {Kind::Button, "Command25", 120, 3840, 855, 495, "Erase Channel", ButtonFont},
    {Kind::Button, "Command16", 120, 4440, 1215, 495, "Bioresonance Scan", ButtonFont},
    {Kind::ListView, "List7", 1440, 360, 1935, 4545},
    {Kind::TextBox, "Text9", 1440, 5040, 1935, 285},
    {Kind::List, "List9", 3480, 360, 4095, 4515},
    {Kind::Button, "Command7", 7800, 240, 375, 375, "X", {Face::CourierNew, 12, true}},
};

// The order must match the values of StateButton: stateButton() uses the value as an index, and
// paint() compares it with the position. The constructor reads one name for each slot of
// stateButtons_.
const char* const StateButtons[] = {"Start", "Pause", "Hold", "Finish"};

} // namespace

ControlBox::ControlBox(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("Frame3"));
    setFont(MakeFont(Face::CourierNew, 9.75));
    BuildControls(this, Controls);
    SetBackground(this, colours::LightCyan);

    steps_ = Control<QListView>(this, "List7");
    stepModel_ = new QStringListModel(this);
    steps_->setModel(stepModel_);
    steps_->setSelectionMode(QAbstractItemView::SingleSelection);
    elapsed_ = Control<QLineEdit>(this, "Text9");
    programs_ = Control<QListWidget>(this, "List9");
    SetBaseColour(programs_, colours::LightCyan);
    for (std::size_t i = 0; i < stateButtons_.size(); ++i)
        stateButtons_[i] = Control<QPushButton>(this, StateButtons[i]);

    erase_ = Control<QPushButton>(this, "Command25");
    close_ = Control<QPushButton>(this, "Command7");
    SetButtonColour(close_, colours::Red);
    // A scan of the client is not part of this version; the button only shows where it will be.
    Control<QPushButton>(this, "Command16")->setEnabled(false);
    OnEscape(this, [this] { close_->click(); });
    hide();
}

// Setting the list resets the model and loses the current row, so selectStepRow has to come after
// this call.
void ControlBox::setSteps(const QStringList& steps) {
    stepModel_->setStringList(steps);
}

void ControlBox::selectStepRow(int row) {
    const QModelIndex index = stepModel_->index(row);
    if (!index.isValid())
        return;
    if (steps_->hasFocus()) {
        steps_->setCurrentIndex(index);
    } else {
        // A list view tells a screen reader that the focus is on its new current row, focus or not; the
        // channel's step moves on by itself, and must not pull the reader away from where the keyboard is.
        const QSignalBlocker quiet(steps_->selectionModel());
        steps_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        steps_->viewport()->update();
    }
    steps_->scrollTo(index);
}

// This replaces whatever stands in the field, including an edit under way, and puts the cursor at
// the end.
void ControlBox::setElapsedText(const QString& text) {
    elapsed_->setText(text);
}

void ControlBox::paint(const StatusLook& look) {
    // Every channel's status is painted here, the open one's or not: at start-up 127 times the same look,
    // and each new font would lay the buttons out again.
    if (painted_ == look)
        return;
    painted_ = look;
    const int bold = int(look.boldButton);
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = stateButtons_[std::size_t(i)];
        QFont f = button->font();
        f.setBold(i == bold);
        button->setFont(f);
        // Pause and Hold tell a screen reader that they stand pressed while the channel is paused or held.
        if (auto* toggle = qobject_cast<ToggleButton*>(button))
            toggle->setOn(i == bold);
    }
    elapsed_->setEnabled(look.elapsedEditable);
    SetBackground(this, look.colour);
    SetBaseColour(programs_, look.colour);
}

std::vector<QWidget*> ControlBox::tabOrder() const {
    return ControlsNamed(this, {"Start", "Pause", "Hold", "Finish", "Command25", "Command16", "List7",
                                "Text9", "List9", "Command7"});
}

void ControlBox::nameControls(const LanguageTable& texts) {
    steps_->setAccessibleName(texts.text(u"StepListText"));
    elapsed_->setAccessibleName(texts.text(u"ElapsedSecondsText"));
    programs_->setAccessibleName(texts.text(u"ProgramListText"));
    close_->setAccessibleName(texts.text(u"CloseControlBoxText"));
}

} // namespace halvex
