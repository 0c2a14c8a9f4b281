#pragma once

namespace halvex {

// Refuses a second running copy of the program.
class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;
    // True when this is the only running copy (and it now holds the guard).
    virtual bool acquire() = 0;
};

} // namespace halvex
