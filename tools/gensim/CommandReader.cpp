// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandReader.h"

namespace halvex {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

ReadCommand ReadCommandLine(const QByteArray& line) {
    ReadCommand r;
    if (line.size() < 3 || line[0] != 'b')
        return r;
    const QByteArray arg = line.mid(2);
    for (char c : arg)
        if (!IsDigit(c))
            return r;
    switch (line[1]) {
    case 'f': {
        if (arg.size() < 9)
            return r;
        // Hundredths of a hertz; a double holds every count a generator can be sent exactly enough.
        double hundredths = 0;
        for (char c : arg)
            hundredths = hundredths * 10 + (c - '0');
        r.frequencyHz = hundredths / 100.0;
        break;
    }
    case 'w':
        if (arg.size() != 1 || arg[0] > '2')
            return r;
        r.value = arg[0] - '0';
        break;
    case 'd':
        if (arg.size() > 2 || arg[0] == '0')
            return r;
        r.value = arg.toInt();
        break;
    default:
        return r;
    }
    r.word = line[1];
    r.verdict = LineVerdict::Good;
    return r;
}

} // namespace halvex
