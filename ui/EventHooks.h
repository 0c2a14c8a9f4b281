// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QLabel;
class QLineEdit;
class QModelIndex;
class QWidget;

namespace halvex {

// Runs `action` when `widget` loses the input focus to another control of its window: by Tab, by a click
// or because the program moved the focus. Focus that leaves with the whole window (another program or
// window activated) or to a popup menu does not count: the operator has not left the field.
void OnFocusLost(QWidget* widget, std::function<void()> action);

// Runs `action` when the operator leaves `field` as above after changing its text by typing, pasting,
// cutting or deleting since it was last set or left. Passing through a field on the way to another one,
// with Tab or a click, changes nothing: a text that the configuration, a preset or the program put
// there, even an empty one, stays as it is until the operator edits it.
void OnEditedFieldLeft(QLineEdit* field, std::function<void()> action);

// Runs `action` on a click of the left mouse button on a widget that has no click of its own (a picture).
void OnClick(QWidget* widget, std::function<void()> action);

// Runs `action` when the operator presses Return, Enter or Space on a widget that takes the focus but has
// no keys of its own (a picture): the keyboard's click.
void OnKeyClick(QWidget* widget, std::function<void()> action);

// Runs `action` on the list's current row when the operator presses Return or Enter in the list: the
// keyboard's way to do what a double-click on the row does.
void OnReturn(QAbstractItemView* view, std::function<void(const QModelIndex&)> action);

// Runs `action` when the operator presses Esc while the focus is on `scope` or inside it: a panel's or a
// small window's way to close as its own close button does.
void OnEscape(QWidget* scope, std::function<void()> action);

// Makes `caption` the text of `button` (a check box or option button drawn without text of its own): a
// click on the caption acts as a click on the button, and the caption is the button's name for a screen
// reader, in whatever language it shows.
void CaptionOf(QAbstractButton* button, QLabel* caption);

} // namespace halvex
