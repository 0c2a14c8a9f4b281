// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "i18n/ControlKeys.h"

#include <QString>

class QWidget;

namespace halvex {

// Sets the caption or tooltip of the control named `control` inside `root`, or of `root` itself when it
// carries that name. A caption goes where the control shows it: a label's or button's text, a frame's
// title, a window's title. Returns false when `root` holds no such control.
bool SetControlText(QWidget* root, const QString& control, TextProperty property, const QString& text);

// Applies the text of a control key to `window`, the window the key belongs to: one control, the
// window's own title, or the tooltip of every channel button. This is how a language file's texts reach
// the controls.
void ApplyControlText(QWidget* window, const ControlKey& key, const QString& text);

// Gives every control of `window` the built-in text of each of its keys: what it shows until a language
// file sets another.
void ApplyBuiltInTexts(QWidget* window, TextWindow which);

} // namespace halvex
