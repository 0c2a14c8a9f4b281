// SPDX-License-Identifier: GPL-3.0-or-later
#include "Console.h"

namespace halvex {

// The terminal a program was started from is its standard output already.
void UseParentConsole() {}

} // namespace halvex
