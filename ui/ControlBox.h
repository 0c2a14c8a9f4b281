// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelDisplay.h"

#include <QGroupBox>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QLineEdit;
class QListView;
class QPushButton;
class QListWidget;
class QStringListModel;

namespace halvex {

class LanguageTable;

// The control box of the open channel (Frame3), hidden until a channel button opens it: the four state
// buttons Start, Pause, Hold and Finish ("Stop"), "Erase Channel", the channel's steps (List7), the
// elapsed seconds of the current step (Text9), the channel's program names (List9) and the close button
// "X" (Command7). The box shows a channel's status by its colour and by the bold state button.
class ControlBox : public QGroupBox {
    Q_OBJECT
public:
    explicit ControlBox(QWidget* parent);

    // The open channel's step lines, one row per step (row r is step r + 1).
    void setSteps(const QStringList& steps);
    void selectStepRow(int row);
    void setElapsedText(const QString& text);
    // The bold button, whether Text9 may be edited, and the colour of the box and of List9.
    void paint(const StatusLook& look);

    QListView* stepList() const { return steps_; }
    QStringListModel* stepModel() const { return stepModel_; }
    QLineEdit* elapsedField() const { return elapsed_; }
    QListWidget* programList() const { return programs_; }
    // Start, Pause, Hold and Finish ("Stop").
    QPushButton* stateButton(StateButton which) const { return stateButtons_[std::size_t(which)]; }
    QPushButton* eraseButton() const { return erase_; }
    QPushButton* closeButton() const { return close_; }

    // The panel's controls in the order Tab visits them.
    std::vector<QWidget*> tabOrder() const;
    // The lists' and the seconds field's names for a screen reader (no caption stands beside them).
    void nameControls(const LanguageTable& texts);

private:
    QListView* steps_;
    QStringListModel* stepModel_;
    QLineEdit* elapsed_;
    QListWidget* programs_;
    std::array<QPushButton*, 4> stateButtons_{};
    QPushButton* erase_;
    QPushButton* close_;
    std::optional<StatusLook> painted_; // the look shown now; nothing before the first paint
};

} // namespace halvex
