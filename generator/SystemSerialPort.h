// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/SerialPort.h"

#include <memory>

namespace halvex {

// A new port object of the system the program runs on, for the bank's port factory: QtSerialPort on
// Linux, Win32SerialPort on Windows.
std::unique_ptr<SerialPort> MakeSystemSerialPort();

} // namespace halvex
