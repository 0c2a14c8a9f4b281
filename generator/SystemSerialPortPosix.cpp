// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/SystemSerialPort.h"

#include "generator/QtSerialPort.h"

namespace halvex {

std::unique_ptr<SerialPort> MakeSystemSerialPort() {
    return std::make_unique<QtSerialPort>();
}

} // namespace halvex
