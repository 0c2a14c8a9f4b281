// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace halvex {

// Lets the answer to a command-line argument reach the console the program was started from. On
// Windows the program is a window program, which gets no console of its own: this joins the one of the
// program that started it (a command prompt) when its output goes nowhere else. Elsewhere the terminal
// is already there and this does nothing.
void UseParentConsole();

} // namespace halvex
