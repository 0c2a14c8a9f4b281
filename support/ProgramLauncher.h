// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace halvex {

// Starts another program without waiting for it.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // False, with the reason, when the program is not there or could not be started.
    virtual bool startDetached(const QString& program, QString* why) = 0;
};

} // namespace halvex
