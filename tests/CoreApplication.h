// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

namespace halvex::test {

// The event loop that core tests with ports, processes or timers need: one application object for the
// whole test program, made by whichever test wants it first.
inline void EnsureCoreApplication() {
    static int argc = 1;
    static char name[] = "halvex_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

} // namespace halvex::test
