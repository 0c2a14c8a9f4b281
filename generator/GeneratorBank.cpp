// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/GeneratorBank.h"

#include <QLoggingCategory>
#include <QScopeGuard>

// Command tracing is off unless QT_LOGGING_RULES="halvex.generator.debug=true" asks for it.
Q_LOGGING_CATEGORY(lcGenerator, "halvex.generator", QtInfoMsg)

namespace halvex {

// Null for an index outside 0 to Channels - 1 as well as for a channel that was never given a
// port. The bank keeps ownership.
SerialPort* GeneratorBank::port(int channel) const {
    if (channel < 0 || channel >= Channels)
        return nullptr;
    return ports_[std::size_t(channel)].get();
}

// Falls back to the table's first model, so callers get a valid reference for whatever index they
// pass.
const GeneratorModel& GeneratorBank::model(int channel) const {
    const GeneratorModel* m = channel >= 0 && channel < Channels ? models_[std::size_t(channel)] : nullptr;
    return m ? *m : *GeneratorModels().front();
}

// Destroys the channel's former port. Only the model's address is kept, so the model must outlive
// its use here.
void GeneratorBank::setPort(int channel, std::unique_ptr<SerialPort> port, const GeneratorModel& model) {
    if (channel < 0 || channel >= Channels)
        return;
    ports_[std::size_t(channel)] = std::move(port);
    models_[std::size_t(channel)] = &model;
}

bool GeneratorBank::generatorGone(int channel) const {
    return channel >= 0 && channel < Channels && gone_[std::size_t(channel)];
}

void GeneratorBank::setGeneratorGone(int channel, bool gone) {
    if (channel < 0 || channel >= Channels)
        return;
    gone_[std::size_t(channel)] = gone;
    // A generator back on its port starts afresh: its first failure is told again.
    if (!gone)
        failing_[std::size_t(channel)] = false;
}

void GeneratorBank::setModel(int channel, const GeneratorModel& model) {
    if (channel >= 0 && channel < Channels)
        models_[std::size_t(channel)] = &model;
}

bool GeneratorBank::CanSendFrequency(int channel, double hertz, double multiplier) const {
    return model(channel).canWrite(GeneratorSetting::Frequency, hertz, multiplier);
}

SendResult GeneratorBank::SendGeneratorCommand(int channel, GeneratorSetting setting, double value,
                                               double multiplier) {
    SerialPort* p = port(channel);
    if (!p)
        return SendResult::NoPort;
    const GeneratorModel& m = model(channel);
    // A command sent from inside a write (a port that runs other code while it writes) gets a line of
    // its own: the outer write's bytes stay as they are.
    QByteArray ownLine;
    QByteArray& line = lineInUse_ ? ownLine : line_;
    // Read before the flag is set: only the outermost call may release line_, since a nested one
    // returns while the outer write still uses it.
    const bool outer = !lineInUse_;
    lineInUse_ = true;
    const auto release = qScopeGuard([&] {
        if (outer)
            lineInUse_ = false;
    });
    qsizetype textSize = m.WriteLine(setting, value, multiplier, line);
    if (textSize < 0) {
        qCWarning(lcGenerator) << "channel" << channel + 1 << "value" << value << "times" << multiplier
                               << "cannot be written as a command; sent as 0 Hz";
        // Whatever setting failed, a frequency command replaces it. The multiplier is 1.0 because
        // the caller's may be the cause: 0 times infinity is not a number either.
        textSize = m.WriteLine(GeneratorSetting::Frequency, 0.0, 1.0, line);
        if (textSize < 0) {
            line = m.lineEnd();
            textSize = 0;
        }
    }
    qCDebug(lcGenerator) << "channel" << channel + 1 << "sends" << line.first(textSize);
    // Clears the error an earlier write left, so that errorText() below speaks of this one.
    p->resetBeforeWrite();
    if (!p->write(line)) {
        qCDebug(lcGenerator) << "channel" << channel + 1 << "write failed:" << p->errorText();
        // Only the first failure of a run is told: failed, failed, sent, failed tells the observer
        // twice.
        if (!failing_[std::size_t(channel)] && !gone_[std::size_t(channel)] && !p->hungUp()) {
            // Set before the observer runs, so a command it sends on this channel that fails too
            // does not call it again.
            failing_[std::size_t(channel)] = true;
            qCWarning(lcGenerator) << "channel" << channel + 1 << "port failed:" << p->errorText();
            if (onFailure_)
                onFailure_(channel, p->errorText());
        }
        return SendResult::WriteFailed;
    }
    failing_[std::size_t(channel)] = false;
    // Visibility is asked first, which spares building the text while nobody sees it. The echo
    // gets the command without its line end.
    if (echo_ && echo_->echoVisible())
        echo_->showEcho(channel + 1, QString::fromLatin1(line.first(textSize)));
    return SendResult::Sent;
}

} // namespace halvex
