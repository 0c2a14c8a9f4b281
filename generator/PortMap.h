// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/Channels.h"

#include <QString>
#include <QStringList>

#include <array>

namespace halvex {

// Which system device each port number (1..127) stands for.
//
// Port n is COMn on Windows and /dev/ttyUSB(n-1) on Linux, unless the optional file SerialPorts.txt in
// the working directory maps it, one port a line:
//
//   # the simulated bank
//   1=/dev/pts/3|Prolific USB-to-Serial Comm Port (simulated)
//   2 = /dev/ttyS0
//
// N=PATH or N=PATH|DEVICE NAME, N from 1 to 127; blanks around N, PATH and DEVICE NAME are trimmed. Lines
// starting with "#", empty lines and lines that do not fit are ignored; a later line for the same N wins.
// PATH is a device path as it stands: nothing in it is expanded. A PATH that does not start with "/" is a
// name the serial layer resolves itself (COM3 on Windows, ttyS0 for /dev/ttyS0 on Linux).
struct PortMapEntry {
    QString path;
    QString deviceName; // empty when the line gives none
    bool mapped = false;
};

class PortMap {
public:
    static constexpr int Ports = ChannelCount;
    static constexpr const char* FileName = "SerialPorts.txt";

    // The map of the lines of a SerialPorts.txt.
    static PortMap Parse(const QStringList& lines);
    // The map of `folder`/SerialPorts.txt (found without regard to letter case); no file maps nothing.
    static PortMap Load(const QString& folder);
    // Load(folder), kept from the last call while its file has the same modification time and size:
    // selecting each of 127 ports reads neither the folder nor the file again.
    static PortMap LoadUnlessUnchanged(const QString& folder);
    // Port n's system device when no line maps it.
    static QString DefaultPath(int portNumber);
    // Reads one line of the file; false when it does not fit (then `number` and `entry` are untouched).
    static bool ParseLine(QStringView line, int& number, PortMapEntry& entry);

    // Port n's device (the default path when no line maps it). A number outside 1..127 gives an empty path.
    PortMapEntry entry(int portNumber) const;

private:
    std::array<PortMapEntry, Ports> entries_;
};

} // namespace halvex
