// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generator/SerialPort.h"

#include <memory>

namespace halvex {

// A new port object of the system the program runs on, for the bank's port factory: QtSerialPort on
// Linux, Win32SerialPort on Windows.
std::unique_ptr<SerialPort> MakeSystemSerialPort();

// Readies the program for opening a whole bank of ports; called once at the start of main, while the
// program still has a single thread. On Linux each open port holds two descriptors, the device's and its
// lock file's. The kernel's table of a program's descriptors grows by doubling, and once the program has
// threads, each growth waits until every processor has passed a quiet point: tens of milliseconds on a
// virtual machine, during which every thread that opens a file waits too. Here the table is grown once,
// at no cost, to room for ReservedDescriptors. Nothing to do on Windows.
void PrepareSystemSerialPorts();
// The room made: the bank's ports twice over, with as many again for the windows, fonts and files.
inline constexpr int ReservedDescriptors = 512;

} // namespace halvex
