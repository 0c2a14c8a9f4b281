// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace halvex {

// Shown as "v" + VersionText on the splash window, after "Halvex v" in the main window caption, and
// written to the configuration file.
inline QString VersionText() {
    return QStringLiteral("1.24a 19200 baud");
}

// One line that begins with a blank: it ends the main window caption and opens most e-mail reports.
inline QString AboutText() {
    return QStringLiteral(" - control of a bank of frequency generators from one window");
}

// "Halvex v1.24a 19200 baud - control of ..."
inline QString MainWindowCaption() {
    return QStringLiteral("Halvex v") + VersionText() + AboutText();
}

} // namespace halvex
