// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/PortMap.h"

namespace halvex {

QString PortMap::DefaultPath(int portNumber) {
    return QStringLiteral("COM%1").arg(portNumber);
}

} // namespace halvex
