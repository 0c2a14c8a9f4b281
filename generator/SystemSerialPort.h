// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/SerialPort.h"

#include <memory>

namespace halvex {

// A new, unopened port of the system the program runs on: QtSerialPort on Linux, Win32SerialPort on
// Windows. It reads SerialPorts.txt from the working directory.
std::unique_ptr<SerialPort> MakeSystemSerialPort();

} // namespace halvex
