#pragma once

#include <functional>

class QWidget;

namespace halvex {

// Runs `action` when `widget` loses the input focus to another control of its window: by Tab, by a click
// or because the program moved the focus. Focus that leaves with the whole window (another program or
// window activated) or to a popup menu does not count: the operator has not left the field.
void OnFocusLost(QWidget* widget, std::function<void()> action);

// Runs `action` on a click of the left mouse button on a widget that has no click of its own (a picture).
void OnClick(QWidget* widget, std::function<void()> action);

} // namespace halvex
