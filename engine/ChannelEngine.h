// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelDisplay.h"
#include "engine/ChannelState.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>

namespace halvex {

class ApplyTable;
class GeneratorBank;
class LanguageTable;
enum class GeneratorSetting;
enum class SendResult;

// Owns every channel's state and step table for the whole run, and runs the scheduler tick over them.
// Everything happens on the window thread; the tick reaches the window only through ChannelDisplay and
// the generators only through the GeneratorBank.
class ChannelEngine {
public:
    ChannelEngine(GeneratorBank& bank, const ApplyTable& applyTable, ChannelDisplay* display = nullptr);

    void setDisplay(ChannelDisplay* display);

    ChannelArray channels;
    EngineValues values;

    // One firing of the scheduler timer: advances the time of every running channel, then (unless a
    // write or another tick is in progress) walks every channel with a generator through its program
    // and sends each changed frequency. A tick run only to make up for one the timer could not deliver
    // sends nothing (`sendCommands` false): the next real tick sends the newest frequency, not a burst
    // of stale ones.
    void Tick(bool sendCommands = true);

    // Paints a channel's status in the window.
    void ShowChannelStatus(int channel);

    // Clears the two conflict counters and their labels.
    void ResetValues();

    // Sets one setting of a channel's generator, a frequency through the channel's multiplier.
    [[nodiscard]] SendResult SendGeneratorCommand(int channel, GeneratorSetting setting, double value);

    // Told when a running step's frequency, with the channel's multiplier, cannot be written as a
    // command of the channel's generator model: the generator gets 0 Hz for that step instead. Told once per
    // channel and step number for the whole run, however many ticks or program passes meet it again.
    using UnsendableObserver = std::function<void(int channel, int step)>;
    void setUnsendableObserver(UnsendableObserver observer) { onUnsendable_ = std::move(observer); }

    GeneratorBank& bank() const { return bank_; }
    const ApplyTable& applyTable() const { return applyTable_; }
    ChannelDisplay& display() const { return *display_; }

private:
    // What the duplicate scan needs of one channel, kept side by side so that the scan reads no
    // strings and no step tables: refreshed for every channel when the tick's channel work starts and
    // for each channel right after its own work, so the scan sees every other channel as it stands.
    struct ScanEntry {
        double startFrequency = 0.0; // the current row's; NaN when there is no such row
        std::int32_t client = 0;     // 0 when the channel names no client
        bool running = false;
    };

    void RunChannel(int h, bool sendCommands);
    void NameUnsendableStep(int h, int step);
    void RefreshClients();
    void RefreshScanEntry(int h);
    bool HasRunningDuplicate(int h) const;
    void ShowPendingCaptions();

    // Client names are compared once, when a channel's names change (a load, an erase), and the scan
    // compares the numbers. A channel's names are taken as unchanged while they share the text kept here:
    // any change to a shared QString gives it a text of its own.
    std::array<QString, ChannelCount> clientText_;
    std::array<std::int32_t, ChannelCount> clientNumber_{};
    std::int32_t lastClientNumber_ = 0;
    std::array<ScanEntry, ChannelCount> scan_{};
    // Captions of the channels whose step changed, shown once the channels' commands are written: the
    // channel work itself builds no text.
    std::array<std::int16_t, ChannelCount> pendingCaption_{};
    // The last caption text made for each channel and its percent.
    std::array<QString, ChannelCount> captionText_;
    std::array<std::int16_t, ChannelCount> captionPercent_{};

    GeneratorBank& bank_;
    const ApplyTable& applyTable_;
    ChannelDisplay* display_;
    UnsendableObserver onUnsendable_;
    std::set<std::pair<int, int>> namedUnsendable_; // (channel, step) already told
};

// The device list's line for a step whose frequency cannot be sent: the language's text with the
// channel number for %1 and the step number for %2 ("Channel 5, step 3: too high, 0 Hz").
QString UnsendableStepText(const LanguageTable& texts, int channel, int step);

} // namespace halvex
