// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace halvex {

// How the simulated generators read a received line. This is written apart from the program's own
// command formatting, so that a fault in one is never mirrored by the other.
//
//   bf000100000   frequency in hundredths of a hertz: "bf" and at least 9 digits
//   bw2           waveform: 0 sine, 1 triangle, 2 square
//   bd50          duty cycle in percent, 1 to 99, no leading zero
enum class LineVerdict {
    Good,          // a well-formed command
    Malformed,     // recorded as "?": no generator would take it
    WrongSettings, // recorded as "!": it arrived while the line was not 19200 baud 8N1
};

struct ReadCommand {
    LineVerdict verdict = LineVerdict::Malformed;
    char word = 0;          // 'f', 'w' or 'd' for a good line
    double frequencyHz = 0; // bf
    int value = 0;          // bw, bd
};

// Reads one line without its line feed; the verdict is Good or Malformed.
ReadCommand ReadCommandLine(const QByteArray& line);

} // namespace halvex
