// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace halvex {

// Where an answer to the command line goes.
enum class AnswerTo { Output, Error };

// Lets the answer to a command-line argument reach the console the program was started from. On Windows the
// program is a window program, which gets no console of its own: this joins the one of the program that
// started it (a command prompt) for each stream the caller did not send to a file or pipe. Elsewhere the
// terminal is already there and this does nothing.
void UseParentConsole();

// Writes the text to standard output or standard error: in the system's 8-bit encoding, and on Windows as the
// console's own characters when the stream is a console.
void WriteAnswer(AnswerTo stream, const QString& text);

} // namespace halvex
