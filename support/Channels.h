// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace halvex {

// The bank: channel index 0 to HighestChannel, which the operator sees as channel number index + 1 and
// which always uses serial port number index + 1.
inline constexpr int ChannelCount = 127;
inline constexpr int HighestChannel = ChannelCount - 1;

} // namespace halvex
