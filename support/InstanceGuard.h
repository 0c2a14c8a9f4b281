// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace halvex {

// Refuses a second running copy of the program.
class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;
    // True when this is the only running copy (and it now holds the guard).
    virtual bool acquire() = 0;
    // Asks the copy that holds the guard to bring its window to the front. True when it said it did;
    // false when it could not be reached (then the operator is told that it runs).
    virtual bool raiseRunningCopy() { return false; }
};

} // namespace halvex
