// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace halvex {

// The window a language text belongs to.
enum class TextWindow {
    Main,              // Form1, the main window
    ManualEntry,       // the custom program entry window
    ChannelIdentifier, // the window that lists who is on which channel
};

// What the text is put on inside its window.
enum class TextTarget {
    Control,        // the control whose objectName is `control`
    Window,         // the window's own title
    ChannelButtons, // the tooltip of every channel button, index 0 to 126 (`control` is "Channel")
    // The control named `control` (the Advanced menu's caption of the generators, Label30), when the key
    // is the one the program's generator model names for it (GeneratorModel::captionKey); a key of
    // another model is kept in the files and shown nowhere.
    GeneratorCaption,
};

// The property the text sets: a caption is the control's visible text (a label's or button's text, a
// frame's title, a window's title); a tooltip is its tooltip.
enum class TextProperty { Caption, ToolTipText };

// One of the 128 control keys of the language files: which property of which control it sets, and the
// control's built-in English text, which the window shows until a language file sets another.
struct ControlKey {
    const char* key; // as the shipped files spell it, e.g. "Frame1.Caption", "ManualEntry.caption"
    TextWindow window;
    TextTarget target;
    const char* control; // objectName inside `window`; empty for TextTarget::Window
    TextProperty property;
    const char* builtInText; // UTF-8
};

// All control keys, in the order the language loader applies them.
std::span<const ControlKey> ControlKeys();

// The control key with this name, matched without regard to letter case; null when there is none.
const ControlKey* FindControlKey(QStringView key);

// The built-in English text of a control key (empty for a key that does not exist).
QString BuiltInText(QStringView key);

} // namespace halvex
