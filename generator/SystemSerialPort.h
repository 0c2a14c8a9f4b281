// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/SerialPort.h"

#include <memory>

namespace halvex {

// A new port object of the system the program runs on, for the bank's port factory: QtSerialPort on
// Linux; on Windows the port of the Windows build.
std::unique_ptr<SerialPort> MakeSystemSerialPort();

} // namespace halvex
