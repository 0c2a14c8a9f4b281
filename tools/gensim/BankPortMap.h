// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace halvex {

// The lines of SerialPorts.txt as the bank reads and writes them, with code of its own: the bank's map is
// read back by the program, so a fault in the program's reader must not be mirrored here.
//
//   N=PATH|DEVICE NAME     N from 1 to 127; blanks around N, PATH and DEVICE NAME do not count
//   N=PATH                 no device name
//
// Comments ("#"), empty lines and lines that do not fit are no mapping; the bank keeps them as they stand.
inline constexpr const char* PortMapFileName = "SerialPorts.txt";

struct PortMapLine {
    int port = 0;
    QString path;
    QString deviceName;
};

// The mapping a line holds; nothing for a comment, an empty line or a line that does not fit.
std::optional<PortMapLine> ReadPortMapLine(QStringView line);

// "N=PATH|DEVICE NAME", or "N=PATH" without a device name.
QString PortMapLineText(const PortMapLine& line);

} // namespace halvex
