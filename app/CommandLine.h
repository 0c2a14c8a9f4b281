// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace halvex {

// Answers --help and --version on the terminal and refuses any other argument with the help text,
// before any window or display is needed. Returns the exit code when the program is to end at once;
// nothing when it is to start as usual (no arguments). The program takes no option that changes what it
// does.
std::optional<int> AnswerCommandLine(int argc, char** argv);

} // namespace halvex
