// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelState.h"

#include <QRect>

#include <array>

class QPushButton;
class QWidget;

namespace halvex {

// The channel buttons: a control array named "Channel", one button per channel index 0 to 126, each
// with its index in the property "index". Four rows of 31 along the bottom of the window for channels
// 1 to 124, and channels 125 to 127 in a short row above the right end of the first row. The buttons
// stand on a pitch of 480 twips and are 495 wide, so neighbours overlap by one pixel.
using ChannelButtons = std::array<QPushButton*, ChannelCount>;

// The place and size of a channel's button on the window, in twips.
QRect ChannelButtonTwips(int index);

// Builds the 127 buttons on `surface`, hidden until their generator is found, each captioned with its
// channel number and 0%.
ChannelButtons BuildChannelButtons(QWidget* surface);

} // namespace halvex
