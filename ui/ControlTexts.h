#pragma once

#include <QString>

#include <span>

class QWidget;

namespace halvex {

// The two properties a language file sets on a control.
enum class ControlProperty { Caption, ToolTipText };

// Sets the caption or tooltip of the control named `control` inside `root`, or of `root` itself when it
// carries that name (a window's caption). "Channel(A)" names every channel button at once. A caption goes
// where the control shows it: a label's or button's text, a frame's title, a window's title. Returns false
// when `root` holds no such control.
bool SetControlText(QWidget* root, const QString& control, ControlProperty property, const QString& text);

// A built-in text of a control: what it shows until a language file sets it.
struct BuiltInText {
    const char* control;
    const char* text;
};

// The built-in tooltips of the main window's controls; a control that is not listed has none. The
// captions are built with the controls themselves.
std::span<const BuiltInText> MainWindowToolTips();

// Gives every control of the main window its built-in tooltip.
void ApplyBuiltInToolTips(QWidget* mainWindow);

} // namespace halvex
