// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/CaptionButton.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace halvex {

// What Qt's own accessibility does not say about the program's windows, for a screen reader (AT-SPI on
// Linux): the program's own top-level windows are windows, the flag is a button, the program graph is
// an image, and the announcer is a notification. Installed once, after the QApplication exists (Qt's
// own widget interfaces are installed by QApplication and must come before it); every window that
// relies on it installs it in its constructor.
void InstallAccessibility();

// Tells a screen reader that the control's name or description changed where Qt sends nothing itself:
// a control named by its caption label when the label's text changes, a tooltip that changes.
void SendNameChanged(QWidget* control);
void SendDescriptionChanged(QWidget* control);

// Sets a control's tooltip, which a screen reader reads as its description, and tells the reader when
// it changed (Qt does not).
void SetToolTipText(QWidget* control, const QString& tip);
// Sets a caption label's text, and brings the control it names along: a list takes the text as its
// name (item views do not look for their label), any other control is renamed for a screen reader.
void SetCaptionText(QLabel* caption, const QString& text);

// The flag of the top row: a picture that acts as a button. A screen reader finds a button, named by
// setAccessibleName(), whose press does what Return or Space on the flag does (activated()).
class FlagButton : public QLabel {
    Q_OBJECT
public:
    explicit FlagButton(QWidget* parent);
    // Emits activated(); what a screen reader's press of the button does.
    void press() { emit activated(); }

signals:
    void activated();
};

// A button that stands for a state which it turns on and off (Pause, Hold): a click does what any
// button's click does, while a screen reader reads it as a toggle that is checked while the state is on.
// It looks like any other button; the window says whether it is on (setOn()).
class ToggleButton : public CaptionButton {
    Q_OBJECT
public:
    explicit ToggleButton(QWidget* parent);
    bool isOn() const { return on_; }
    void setOn(bool on);

private:
    bool on_ = false;
};

// Says a short sentence to a screen reader as a notification, without showing anything: the state a
// channel was left in after Start, Pause, Hold or Stop. Qt before 6.8 has no announcement event; a
// notification that appears is what Orca and other readers speak, so the sentence becomes the name of a
// notification object that is hidden and shown again at once. It takes no room and no focus.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);
    void say(const QString& sentence);
    const QString& sentence() const { return sentence_; }

private:
    QString sentence_;
};

} // namespace halvex
