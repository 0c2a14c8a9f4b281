// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace halvex {

class GeneratorBankSim;

// The live table the bank shows on a terminal: one row a port with its frequency, waveform, duty cycle
// and the lines received (and of them, rejected).
QByteArray BankTableText(const GeneratorBankSim& bank);

} // namespace halvex
