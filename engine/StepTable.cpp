// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StepTable.h"

#include "support/Numbers.h"

#include <algorithm>

namespace halvex {

ProgramStep ParseStepLine(QStringView line) {
    const qsizetype semicolon = line.indexOf(u';');
    if (semicolon < 0)
        return ProgramStep{0.0, -1.0, 0.0};

    ProgramStep step;
    step.dwell = LeadingNumber(line.mid(semicolon + 1));
    const QStringView head = line.left(semicolon);
    const qsizetype dash = head.indexOf(u'-');
    // The first dash splits even at the very start, so "-5;10" has an empty start part and 5 as
    // its end, not a negative start.
    if (dash >= 0) {
        step.startFrequency = LeadingNumber(head.left(dash));
        step.endFrequency = LeadingNumber(head.mid(dash + 1));
    } else {
        step.startFrequency = LeadingNumber(head);
        // Not above 0, so the step is no sweep.
        step.endFrequency = -1.0;
    }
    return step;
}

bool StepTable::load(const QStringList& lines) {
    if (lines.isEmpty())
        return false;
    // Lines past the capacity are dropped without a message; the load still succeeds.
    const auto n = std::min<qsizetype>(lines.size(), StepCapacity);
    std::vector<ProgramStep> rows;
    rows.reserve(std::size_t(n));
    for (qsizetype g = 0; g < n; ++g)
        rows.push_back(ParseStepLine(lines[g]));
    rows_ = std::move(rows);
    loaded_ = true;
    // One counter shared by all tables keeps the numbers distinct between tables. The first load
    // gets 1, so 0 means never loaded.
    static unsigned long long loads = 0;
    loadNumber_ = ++loads;
    return true;
}

} // namespace halvex
