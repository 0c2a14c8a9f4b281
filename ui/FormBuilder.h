// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Fonts.h"

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <span>
#include <vector>

namespace halvex {

// What kind of widget stands for a control of the forms.
enum class Kind {
    Label,        // QLabel: a caption, wrapped at its width, top left
    TextBox,      // QLineEdit: one line of free text
    NotesBox,     // QPlainTextEdit: several lines with a vertical scroll bar
    Button,       // QPushButton
    ToggleButton, // a QPushButton that a screen reader knows as pressed or not (ToggleButton)
    CheckBox,     // QCheckBox without text: its caption is a Label beside it
    OptionButton, // QRadioButton without text, exclusive with its siblings in the same frame
    List,         // QListWidget: a short list filled line by line
    ListView,     // QListView: a long list over a model (the database list, a channel's steps)
    DropDown,     // QComboBox the operator picks from but cannot type into
    Frame,        // QGroupBox: a panel with its caption
    Picture,      // QLabel showing a picture, stretched to its size
};

// One control of a form: its kind, its name (the widget's objectName, which the language files and the
// settings records look it up by), its place and size in twips inside its frame or window, its built-in
// caption and its font.
struct ControlSpec {
    Kind kind;
    const char* name;
    int left;
    int top;
    int width;
    int height;
    const char* caption = "";
    FontSpec font = {};
};

// Creates the controls on `parent`, in table order (a later control is drawn over an earlier one).
void BuildControls(QWidget* parent, std::span<const ControlSpec> controls);

// A control and the label that names it on the form.
struct CaptionPair {
    const char* control;
    const char* caption;
};

// Ties each control inside `parent` to its label: a screen reader names the control by the label's text,
// whatever language it shows, and a click on the caption of a check box or option button clicks it.
void TieCaptions(QWidget* parent, std::span<const CaptionPair> pairs);

// The controls of those names inside `root`, in that order.
std::vector<QWidget*> ControlsNamed(const QWidget* root, std::initializer_list<const char*> names);

// The control of that name anywhere inside `root`. A control the form does not have is a fault in the
// program itself, so it stops there.
template <class W> W* Control(const QWidget* root, const char* name) {
    W* w = root->findChild<W*>(QString::fromLatin1(name));
    Q_ASSERT_X(w, "Control", name);
    return w;
}

} // namespace halvex
