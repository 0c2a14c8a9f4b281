// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelState.h"

#include <QString>

namespace halvex {

// Rewrites ChannelData.txt in `folder` from every channel's clientNames and clientEmails; Start, Erase
// Channel and Quit all save it this way. A failure is logged (the previous file stands); false tells the
// caller that the names and addresses are not kept.
[[nodiscard]] bool SaveClientData(const QString& folder, const ChannelArray& channels);

// The file's path as the operator is told it.
QString ClientDataPath(const QString& folder);

} // namespace halvex
