// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/PortMap.h"

namespace halvex {

QString PortMap::DefaultPath(int portNumber) {
    // The USB-to-serial adapters, in the order they were plugged in.
    return QStringLiteral("/dev/ttyUSB%1").arg(portNumber - 1);
}

} // namespace halvex
