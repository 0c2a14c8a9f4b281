// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/InstanceGuard.h"
#include "support/ProgramLauncher.h"

#include <QStringList>

namespace halvex::test {

// The single-copy guard: free unless a test says another copy holds it.
class FakeGuard : public InstanceGuard {
public:
    bool acquire() override { return free; }
    bool raiseRunningCopy() override {
        ++raiseAsked;
        return raises;
    }
    bool free = true;
    bool raises = false; // whether the running copy answers
    int raiseAsked = 0;
};

// Records the programs it is asked to start; it starts none unless told it may.
class FakeLauncher : public ProgramLauncher {
public:
    bool startDetached(const QString& program, QString* why) override {
        started.append(program);
        if (!starts && why)
            *why = QStringLiteral("not here.");
        return starts;
    }
    QStringList started;
    bool starts = false;
};

} // namespace halvex::test
