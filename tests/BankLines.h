// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GeneratorBankSim.h"

#include <QStringList>

namespace halvex::test {

// The commands a simulated generator received, once at least `atLeast` have arrived (or a few seconds
// have passed): the event loop runs meanwhile, so the program's queued bytes get through.
inline QStringList ReceivedTexts(GeneratorBankSim& bank, int port, qint64 atLeast) {
    bank.waitForLines(port, atLeast, 5000);
    QStringList texts;
    for (const ReceivedLine& line : bank.lines(port))
        texts.append(QString::fromLatin1(line.text));
    return texts;
}

} // namespace halvex::test
