// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Waveform.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

// The number the channel stores and sends, and the button (Option<n>) of every waveform.
TEST(Waveform, ChannelNumberAndButtonOfEachWaveform) {
    const struct {
        Waveform waveform;
        std::optional<int> channelNumber;
        int button;
    } cases[] = {
        {Waveform::Square, 2, 1},
        {Waveform::Sine, 0, 2},
        {Waveform::Triangle, 1, 3},
        {Waveform::None, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChannelWaveformNumber(c.waveform), c.channelNumber) << int(c.waveform);
        EXPECT_EQ(WaveformButton(c.waveform), c.button) << int(c.waveform);
        EXPECT_EQ(WaveformOfButton(c.button), c.waveform) << c.button;
    }
    EXPECT_EQ(WaveformOfButton(4), Waveform::None);
    EXPECT_EQ(WaveformOfButton(-1), Waveform::None);
}

} // namespace
} // namespace halvex
