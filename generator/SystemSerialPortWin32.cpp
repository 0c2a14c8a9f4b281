// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/SystemSerialPort.h"

#include "generator/Win32SerialPort.h"

namespace halvex {

std::unique_ptr<SerialPort> MakeSystemSerialPort() {
    return std::make_unique<Win32SerialPort>();
}

void PrepareSystemSerialPorts() {
    // A Windows program's handle table grows without making its threads wait.
}

} // namespace halvex
