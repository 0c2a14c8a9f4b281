// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ChannelEngine.h"

#include "database/ApplyTable.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "support/Numbers.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace halvex {

namespace {

// Used until a window is attached, so the engine never has to ask whether one is there.
class NoDisplay : public ChannelDisplay {
public:
    void setChannelCaption(int, const QString&) override {}
    void setChannelColour(int, Rgb) override {}
    void selectStepRow(int) override {}
    void setElapsedText(const QString&) override {}
    void setTimerConflicts(const QString&) override {}
    void setWriteConflicts(const QString&) override {}
    void paintChannelStatus(int, const StatusLook&) override {}
};

NoDisplay gNoDisplay;

QString WholeSeconds(float elapsed) {
    return QString::number(std::floor(double(elapsed)), 'f', 0);
}

} // namespace

ChannelEngine::ChannelEngine(GeneratorBank& bank, const ApplyTable& applyTable, ChannelDisplay* display)
    : bank_(bank), applyTable_(applyTable), display_(display ? display : &gNoDisplay) {
    pendingCaption_.fill(-1);
    captionPercent_.fill(-1);
}

void ChannelEngine::setDisplay(ChannelDisplay* display) {
    display_ = display ? display : &gNoDisplay;
}

void ChannelEngine::ShowChannelStatus(int channel) {
    if (channel < 0 || channel >= ChannelCount)
        return;
    display_->paintChannelStatus(channel, LookOfStatus(channels[std::size_t(channel)].status));
}

void ChannelEngine::ResetValues() {
    values.TimerConflicts = 0;
    display_->setTimerConflicts(QStringLiteral("0"));
    values.WriteConflicts = 0;
    display_->setWriteConflicts(QStringLiteral("0"));
}

SendResult ChannelEngine::SendGeneratorCommand(int channel, GeneratorSetting setting, double value) {
    const double multiplier =
        (channel >= 0 && channel < ChannelCount) ? channels[std::size_t(channel)].multiplier : 1.0;
    return bank_.SendGeneratorCommand(channel, setting, value, multiplier);
}

QString UnsendableStepText(const LanguageTable& texts, int channel, int step) {
    return texts.text(u"FrequencyNotSentText")
        .replace(QStringLiteral("%1"), QString::number(channel + 1))
        .replace(QStringLiteral("%2"), QString::number(step));
}

void ChannelEngine::NameUnsendableStep(int h, int step) {
    if (!namedUnsendable_.insert({h, step}).second)
        return;
    if (onUnsendable_)
        onUnsendable_(h, step);
}

void ChannelEngine::Tick(bool sendCommands) {
    // Time is counted in tick lengths: a late firing still adds exactly one tick, and it does so even
    // when the guards below skip the channel work.
    bool openRunning = false;
    float openElapsed = 0.0f;
    for (int h = 0; h <= HighestChannel; ++h) {
        ChannelState& c = channels[std::size_t(h)];
        if (c.status != Running)
            continue;
        c.elapsed = c.elapsed + values.tickSeconds;
        if (h == values.openChannel) {
            openRunning = true;
            openElapsed = c.elapsed;
        }
    }

    // A tick that fires from inside a command write or inside another tick must not interleave
    // commands on a port; it only counts the collision.
    if (values.WriteInProgress || values.TickInProgress) {
        if (openRunning)
            display_->setElapsedText(WholeSeconds(openElapsed));
        if (values.WriteInProgress) {
            ++values.WriteConflicts;
            display_->setWriteConflicts(QString::number(values.WriteConflicts));
        } else {
            ++values.TimerConflicts;
            display_->setTimerConflicts(QString::number(values.TimerConflicts));
        }
        return;
    }
    values.TickInProgress = true;
    RefreshClients();
    for (int h = 0; h <= HighestChannel; ++h)
        RefreshScanEntry(h);
    for (int h = 0; h <= HighestChannel; ++h) {
        RunChannel(h, sendCommands);
        RefreshScanEntry(h);
    }
    // The texts of this tick, once every command is on its way.
    if (openRunning)
        display_->setElapsedText(WholeSeconds(openElapsed));
    ShowPendingCaptions();
    values.TickInProgress = false;
}

void ChannelEngine::RefreshClients() {
    for (int h = 0; h <= HighestChannel; ++h) {
        const QString& names = channels[std::size_t(h)].clientNames;
        QString& kept = clientText_[std::size_t(h)];
        if (names.constData() == kept.constData() && names.size() == kept.size())
            continue;
        kept = names;
        std::int32_t number = 0;
        if (!names.isEmpty()) {
            for (int j = 0; j <= HighestChannel && number == 0; ++j)
                if (j != h && clientNumber_[std::size_t(j)] != 0 && clientText_[std::size_t(j)] == names)
                    number = clientNumber_[std::size_t(j)];
            if (number == 0)
                number = ++lastClientNumber_;
        }
        clientNumber_[std::size_t(h)] = number;
    }
}

void ChannelEngine::RefreshScanEntry(int h) {
    const ChannelState& c = channels[std::size_t(h)];
    ScanEntry& e = scan_[std::size_t(h)];
    const auto row = c.steps.row(c.stepIndex);
    e.startFrequency = row ? row->startFrequency : std::numeric_limits<double>::quiet_NaN();
    e.client = clientNumber_[std::size_t(h)];
    e.running = c.status == Running;
}

bool ChannelEngine::HasRunningDuplicate(int h) const {
    const std::int32_t mine = clientNumber_[std::size_t(h)];
    if (mine == 0)
        return false;
    // A missing row on either side is NaN: its product is not 0 and it equals nothing.
    const double a = scan_[std::size_t(h)].startFrequency;
    for (int other = 0; other <= HighestChannel; ++other) {
        const ScanEntry& o = scan_[std::size_t(other)];
        if (other == h || !o.running || o.client != mine)
            continue;
        const double b = o.startFrequency;
        if (a * b == 0)
            continue;
        if (a == b)
            return true;
    }
    return false;
}

void ChannelEngine::ShowPendingCaptions() {
    for (int h = 0; h <= HighestChannel; ++h) {
        const int percent = pendingCaption_[std::size_t(h)];
        if (percent < 0)
            continue;
        pendingCaption_[std::size_t(h)] = -1;
        // Most step changes leave the whole percent as it was: its text is made again only when it moves.
        if (captionPercent_[std::size_t(h)] != percent) {
            captionText_[std::size_t(h)] = ChannelCaption(h, percent);
            captionPercent_[std::size_t(h)] = std::int16_t(percent);
        }
        display_->setChannelCaption(h, captionText_[std::size_t(h)]);
    }
}

void ChannelEngine::RunChannel(int h, bool sendCommands) {
    ChannelState& c = channels[std::size_t(h)];
    if (!c.GeneratorPresent || c.status == Held)
        return;

    if (c.status == Running) {
        // Another running channel of the same client on the same frequency: leave this step at once.
        if (c.skipDuplicates && HasRunningDuplicate(h))
            c.elapsed = float(c.heldDwell);

        if (double(c.elapsed) >= double(c.heldDwell)) {
            c.elapsed = 0.0f;
            ++c.stepIndex;
            const auto current = c.steps.row(c.stepIndex);
            if (current && current->startFrequency == -1.0) {
                if (c.repeatProgram == u"0") {
                    c.stepIndex = 1;
                } else {
                    c.stepIndex = 0;
                    c.status = Stopped;
                    if (h == values.openChannel)
                        ShowChannelStatus(h);
                    else
                        display_->setChannelColour(h, StoppedColour);
                }
            }
            if (h == values.openChannel && c.stepIndex >= 1)
                display_->selectStepRow(c.stepIndex - 1);
            float p = 0.0f;
            if (c.stepCount != 0)
                p = float(double(c.stepIndex) / double(c.stepCount) * 100.0);
            if (p > 100.0f)
                p = 100.0f;
            pendingCaption_[std::size_t(h)] = std::int16_t(std::floor(p));
        }

        // The current row is loaded on every running tick. When the step change above stopped the
        // channel this is row 0, so the generator is sent 0 Hz in this very tick.
        if (const auto row = c.steps.row(c.stepIndex)) {
            c.outputFrequency = row->startFrequency;
            c.heldDwell = RoundToInt32(row->dwell);
            if (row->endFrequency > 0 && c.heldDwell != 0) {
                c.outputFrequency = row->startFrequency + (double(c.elapsed) / double(c.heldDwell)) *
                                                              (row->endFrequency - row->startFrequency);
            }
        }

        // The pattern position runs on every running tick, gated or not, and is never reset.
        ++c.applyPosition;
        if (const auto count = applyTable_.count(c.applyPattern); count && c.applyPosition > *count)
            c.applyPosition = 1;
        if (c.applyPosition > 500)
            c.applyPosition = 1;
        if (const auto factor = applyTable_.factor(c.applyPattern, c.applyPosition)) {
            const double modulated = c.outputFrequency * *factor;
            if (!(modulated > c.maxFrequency))
                c.outputFrequency = modulated;
        }

        if (c.gate4Hz) {
            if (!c.gatePhaseOn) {
                c.gatePhaseOn = true;
            } else {
                c.gatePhaseOn = false;
                c.outputFrequency = 0.0;
            }
        }

        // A frequency the generator's command cannot spell (too large once multiplied) would reach the
        // generator as garbage; the step runs silent instead, and the operator is told which one.
        if (!bank_.CanSendFrequency(h, c.outputFrequency, c.multiplier)) {
            c.outputFrequency = 0.0;
            NameUnsendableStep(h, c.stepIndex);
        }
    } else {
        // Stopped or Paused: the generator gets 0 Hz once, then nothing until the channel runs again.
        c.outputFrequency = 0.0;
    }

    if (sendCommands && c.outputFrequency != c.lastSentFrequency) {
        values.WriteInProgress = true;
        // A failed write needs nothing more here: the bank names the failing port, and the next change
        // of frequency is sent again.
        std::ignore = SendGeneratorCommand(h, GeneratorSetting::Frequency, c.outputFrequency);
        values.WriteInProgress = false;
        // Recorded even when the write failed, so a dead port is not hammered with the same command.
        c.lastSentFrequency = c.outputFrequency;
    }
}

} // namespace halvex
