// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelState.h"
#include "support/TextFile.h"

#include <QString>

namespace halvex {

// Rewrites ChannelData.txt in `folder` from every channel's clientNames and clientEmails; Start, Erase
// Channel and Quit all save it this way.
[[nodiscard]] FileError SaveClientData(const QString& folder, const ChannelArray& channels);

} // namespace halvex
