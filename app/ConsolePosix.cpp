// SPDX-License-Identifier: GPL-3.0-or-later
#include "Console.h"

#include <cstdio>

namespace halvex {

// The terminal a program was started from is its standard output already.
void UseParentConsole() {}

void WriteAnswer(AnswerTo stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream == AnswerTo::Output ? stdout : stderr);
}

} // namespace halvex
