// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankTable.h"

#include "GeneratorBankSim.h"

namespace halvex {

namespace {

// Formats the bank's state as fixed-width text, one row for each port the bank lists, from a copy
// of that generator's state. Codes without a waveform name show as "-".
QByteArray WaveformName(int code) {
    switch (code) {
    case 0:
        return "sine";
    case 1:
        return "triangle";
    case 2:
        return "square";
    default:
        return "-";
    }
}

} // namespace

QByteArray BankTableText(const GeneratorBankSim& bank) {
    QByteArray out;
    out += "halvex-gensim  " + QByteArray::number(double(bank.elapsedMs()) / 1000.0, 'f', 1) + " s\n";
    out += "port  frequency (Hz)  waveform  duty  commands  rejected\n";
    for (int port : bank.ports()) {
        const SimGenerator g = bank.generator(port);
        // The widths 4, 14, 8, 4, 8 and 8 are those of the headings above, so both must change
        // together.
        out += QByteArray::number(port).rightJustified(4) + "  ";
        out += QByteArray::number(g.frequencyHz, 'f', 2).rightJustified(14) + "  ";
        out += WaveformName(g.waveform).leftJustified(8) + "  ";
        // A negative duty cycle shows as "-" without a percent sign.
        out += (g.dutyCycle < 0 ? QByteArray("-") : QByteArray::number(g.dutyCycle) + "%").rightJustified(4) +
               "  ";
        out += QByteArray::number(g.commands).rightJustified(8) + "  ";
        out += QByteArray::number(g.rejected).rightJustified(8);
        // Added after the last column, so the others stay aligned.
        if (g.unplugged)
            out += "  unplugged";
        out += '\n';
    }
    return out;
}

} // namespace halvex
