// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ChannelEngine.h"

#include "database/ApplyTable.h"
#include "generator/GeneratorBank.h"
#include "i18n/LanguageTable.h"
#include "support/Numbers.h"

#include <cmath>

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
    void showChannelStatus(int, const StatusLook&) override {}
};

NoDisplay gNoDisplay;

QString WholeSeconds(float elapsed) {
    return QString::number(std::floor(double(elapsed)), 'f', 0);
}

} // namespace

ChannelEngine::ChannelEngine(GeneratorBank& bank, const ApplyTable& applyTable, ChannelDisplay* display)
    : bank_(bank), applyTable_(applyTable), display_(display ? display : &gNoDisplay) {}

void ChannelEngine::setDisplay(ChannelDisplay* display) {
    display_ = display ? display : &gNoDisplay;
}

void ChannelEngine::ShowChannelStatus(int channel) {
    if (channel < 0 || channel >= ChannelCount)
        return;
    display_->showChannelStatus(channel, LookOfStatus(channels[std::size_t(channel)].status));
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
    for (int h = 0; h <= HighestChannel; ++h) {
        ChannelState& c = channels[std::size_t(h)];
        if (c.status != Running)
            continue;
        c.elapsed = c.elapsed + values.tickSeconds;
        if (h == values.openChannel)
            display_->setElapsedText(WholeSeconds(c.elapsed));
    }

    // A tick that fires from inside a command write or inside another tick must not interleave
    // commands on a port; it only counts the collision.
    if (values.WriteInProgress) {
        ++values.WriteConflicts;
        display_->setWriteConflicts(QString::number(values.WriteConflicts));
        return;
    }
    if (values.TickInProgress) {
        ++values.TimerConflicts;
        display_->setTimerConflicts(QString::number(values.TimerConflicts));
        return;
    }
    values.TickInProgress = true;
    for (int h = 0; h <= HighestChannel; ++h)
        RunChannel(h, sendCommands);
    values.TickInProgress = false;
}

void ChannelEngine::RunChannel(int h, bool sendCommands) {
    ChannelState& c = channels[std::size_t(h)];
    if (!c.GeneratorPresent || c.status == Held)
        return;

    if (c.status == Running) {
        // Another running channel of the same client on the same frequency: leave this step at once.
        if (c.skipDuplicates && !c.clientNames.isEmpty()) {
            if (const auto mine = c.steps.row(c.stepIndex)) {
                const double a = mine->startFrequency;
                for (int other = 0; other <= HighestChannel; ++other) {
                    const ChannelState& o = channels[std::size_t(other)];
                    if (other == h || o.status != Running || o.clientNames != c.clientNames)
                        continue;
                    const auto theirs = o.steps.row(o.stepIndex);
                    if (!theirs)
                        continue;
                    const double b = theirs->startFrequency;
                    if (a * b == 0)
                        continue;
                    if (a == b) {
                        c.elapsed = float(c.heldDwell);
                        break;
                    }
                }
            }
        }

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
            display_->setChannelCaption(h, ChannelCaption(h, int(std::floor(p))));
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
        SendGeneratorCommand(h, GeneratorSetting::Frequency, c.outputFrequency);
        values.WriteInProgress = false;
        // Recorded even when the write failed, so a dead port is not hammered with the same command.
        c.lastSentFrequency = c.outputFrequency;
    }
}

} // namespace halvex
