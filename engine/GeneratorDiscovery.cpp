// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/GeneratorDiscovery.h"

#include "database/ProgramOptions.h"
#include "generator/GeneratorBank.h"
#include "generator/SerialPort.h"
#include "i18n/LanguageTable.h"
#include "i18n/Messages.h"
#include "support/Dialogs.h"
#include "support/Numbers.h"

#include <QLoggingCategory>

#include <cmath>
#include <future>
#include <tuple>

// halvex.engine: what the generator search and the watch over the found generators see.
Q_LOGGING_CATEGORY(lcEngine, "halvex.engine", QtInfoMsg)

namespace halvex {

GeneratorDiscovery::GeneratorDiscovery(ChannelEngine& engine, PortFactory makePort,
                                       const LanguageTable& texts, Dialogs& dialogs, DiscoveryView& view,
                                       std::function<void()> letEventsRun)
    : engine_(engine), makePort_(std::move(makePort)), texts_(texts), dialogs_(dialogs), view_(view),
      letEventsRun_(std::move(letEventsRun)) {
    // One helper thread, kept while the program runs: a port opened on it is handed back as an event.
    helper_.setMaxThreadCount(1);
    helper_.setExpiryTimeout(-1);
}

GeneratorDiscovery::~GeneratorDiscovery() {
    // The ports belong to the bank: no open may still be using one once the discovery has gone.
    helper_.waitForDone();
}

// The ports the search opens ahead of its walk. The walk takes each one up at its own place, in port
// order, so the generators are opened, counted and sent their 0 Hz exactly as one walk opening each port
// in turn would; only the waiting for the lock files runs side by side.
class GeneratorDiscovery::OpensAhead {
public:
    OpensAhead() { pool_.setMaxThreadCount(OpensAtOnce); }
    ~OpensAhead() {
        // A port the walk did not take (its device changed meanwhile) is closed again.
        pool_.waitForDone();
    }
    OpensAhead(const OpensAhead&) = delete;
    OpensAhead& operator=(const OpensAhead&) = delete;

    void Start(int channel, std::unique_ptr<SerialPort> port, const GeneratorModel& model,
               const QString& device) {
        Entry& e = entries_[std::size_t(channel)];
        begun_[std::size_t(channel)] = true;
        if (!device.isEmpty())
            devices_.append(device);
        auto ready = std::make_shared<std::promise<void>>();
        e.ready = ready->get_future();
        e.model = &model;
        SerialPort* opening = port.get();
        e.port = std::move(port);
        pool_.start([opening, ready] {
            opening->prepareOpen();
            ready->set_value();
        });
    }
    // The port opened ahead for `channel` with `model`'s line settings, once its waiting half is done;
    // null when none was.
    std::unique_ptr<SerialPort> Take(int channel, const GeneratorModel& model) {
        Entry& e = entries_[std::size_t(channel)];
        if (!e.port)
            return nullptr;
        e.ready.wait();
        std::unique_ptr<SerialPort> port = std::move(e.port);
        if (e.model != &model)
            return nullptr;
        return port;
    }
    // Whether the port of `channel` was begun ahead, taken by the walk since or not.
    bool begun(int channel) const { return begun_[std::size_t(channel)]; }
    // Whether a port begun ahead reaches `device`: a second path to it is not opened.
    bool reaches(const QString& device) const { return !device.isEmpty() && devices_.contains(device); }

private:
    struct Entry {
        std::unique_ptr<SerialPort> port;
        const GeneratorModel* model = nullptr;
        std::future<void> ready;
    };
    std::array<Entry, ChannelCount> entries_;
    std::array<bool, ChannelCount> begun_{};
    QStringList devices_;
    QThreadPool pool_; // after the entries: it is done with every port before they go
};

void GeneratorDiscovery::OpenAhead(int from, const QString& expectedCount, OpensAhead& ahead) {
    const double expected = LeadingNumber(expectedCount);
    // A port that opens at once is opened by the walk itself, and nothing is asked of the ports ahead.
    std::unique_ptr<SerialPort> port = makePort_();
    if (!port || !port->opensInTwoHalves())
        return;
    std::unique_ptr<SerialPort> probe = makePort_();
    if (!probe)
        return;
    long found = found_;
    for (int i = from; i <= HighestChannel; ++i) {
        if (engine_.channels[std::size_t(i)].GeneratorPresent)
            continue;
        if (ahead.begun(i)) {
            ++found;
        } else {
            probe->setPortNumber(i + 1);
            const GeneratorModel* model = FindGeneratorModel(probe->description());
            const QString device = model ? probe->deviceIdentity() : QString();
            if (model && OwnerOf(*probe) < 0 && !ahead.reaches(device)) {
                if (!port)
                    port = makePort_();
                if (!port)
                    return;
                port->setPortNumber(i + 1);
                port->setLineSettings(model->lineSettings());
                ahead.Start(i, std::move(port), *model, device);
                ++found;
            }
        }
        // Where the walk may end, or waits for the operator's answer, nothing more is opened ahead. A port
        // that then fails to open leaves the walk going on past this point, opening the rest itself.
        if (found > 0 && double(found) == expected)
            return;
        if (found == 1 && expectedCount.isEmpty() && !moreAsked_)
            return;
    }
}

void GeneratorDiscovery::BeginOpeningAhead(const QString& expectedCount) {
    if (!begunAhead_)
        begunAhead_ = std::make_unique<OpensAhead>();
    begunFor_ = expectedCount;
    OpenAhead(0, expectedCount, *begunAhead_);
}

void GeneratorDiscovery::ScanForGenerators(const QString& expectedCount) {
    const double expected = LeadingNumber(expectedCount);
    accessRefused_.clear();
    inUse_.clear();
    ReconnectGone();
    // The ports begun before the search count as begun ahead of this walk; begun for the same count, they
    // are all the look-ahead would begin (a port that changed since is opened by the walk itself).
    const bool begunForThis = begunAhead_ && begunFor_ == expectedCount;
    const std::unique_ptr<OpensAhead> begun =
        begunAhead_ ? std::move(begunAhead_) : std::make_unique<OpensAhead>();
    OpensAhead& ahead = *begun;
    if (!begunForThis)
        OpenAhead(0, expectedCount, ahead);
    for (int i = 0; i <= HighestChannel; ++i) {
        const int percent = int(std::floor(double(i) / double(HighestChannel) * 100.0));
        view_.setSearchProgress(texts_.text(u"MSG12") + u' ' + QString::number(percent) + u' ' +
                                texts_.text(u"MSG13"));
        ChannelState& c = engine_.channels[std::size_t(i)];
        if (c.GeneratorPresent)
            continue;
        if (letEventsRun_)
            letEventsRun_();

        if (!probe_)
            probe_ = makePort_();
        QString name;
        if (probe_) {
            probe_->setPortNumber(i + 1);
            name = probe_->description();
        }

        const GeneratorModel* model = FindGeneratorModel(name);
        const bool generator = model != nullptr;
        const int owner = generator ? OwnerOf(*probe_) : -1;
        if (owner >= 0) {
            // Two lines of SerialPorts.txt may reach one generator by different paths (a link and the
            // tty it points at); opening it again would interleave two channels' commands on it.
            qCWarning(lcEngine) << "port" << i + 1 << "reaches the generator of port" << owner + 1;
            view_.addChannelDeviceName(i, name);
            view_.addDeviceProblem(ChannelOwnedLine(texts_, i + 1, owner + 1),
                                   QStringLiteral("port %1 already has this device open").arg(owner + 1));
        } else if (generator) {
            std::unique_ptr<SerialPort> port = ahead.Take(i, *model);
            bool opened = false;
            if (port) {
                opened = port->finishOpen();
            } else if ((port = makePort_())) {
                port->setPortNumber(i + 1);
                port->setLineSettings(model->lineSettings());
                opened = port->open();
            }
            if (opened) {
                view_.addChannelDeviceName(i, name);
                c.GeneratorPresent = true;
                engine_.bank().setPort(i, std::move(port), *model);
                ++found_;
                if (!engine_.values.WriteInProgress) {
                    engine_.values.WriteInProgress = true;
                    // The search goes on: the bank names a port that fails in the device list it shows.
                    std::ignore = engine_.SendGeneratorCommand(i, GeneratorSetting::Frequency, 0.0);
                    engine_.values.WriteInProgress = false;
                }
            } else {
                // A generator that another program holds, or that this user may not open, is not
                // counted; the device list names it and says so, and the search goes on.
                // The walk now goes on past the point the ports ahead were opened to.
                if (ahead.begun(i))
                    OpenAhead(i + 1, expectedCount, ahead);
                const QString why = port ? port->errorText() : QString();
                qCWarning(lcEngine) << "port" << i + 1 << "could not be opened:" << why;
                view_.addChannelDeviceName(i, name);
                const char16_t* line = u"PortNotOpenedText";
                if (port && port->accessDenied()) {
                    accessRefused_.push_back({i + 1, why});
                    line = u"PortAccessDeniedText";
                } else if (port && port->heldElsewhere()) {
                    inUse_.push_back({i + 1, why});
                    line = u"PortInUseText";
                }
                view_.addDeviceProblem(ChannelPortLine(texts_, i + 1, line), why);
            }
        } else if (!name.isEmpty()) {
            view_.addChannelDeviceName(i, name);
        }

        engine_.ShowChannelStatus(i);
        view_.setChannelVisible(i, c.GeneratorPresent);

        if (found_ > 0 && double(found_) == expected)
            break;
        if (found_ == 1 && expectedCount.isEmpty() && !moreAsked_) {
            const bool more = dialogs_.ask(texts_.text(u"MSGBOX7TEXT"), texts_.text(u"MSGBOX7TITLE"));
            moreAsked_ = true;
            if (!more)
                break;
            OpenAhead(i + 1, expectedCount, ahead);
        }
    }
    view_.setGeneratorCount(texts_.text(u"MSG14") + QStringLiteral(" : ") + QString::number(found_));
}

int GeneratorDiscovery::OwnerOf(SerialPort& probe, int except) const {
    const QString device = probe.deviceIdentity();
    if (device.isEmpty())
        return -1;
    for (int j = 0; j <= HighestChannel; ++j) {
        if (j == except || !engine_.channels[std::size_t(j)].GeneratorPresent)
            continue;
        // The device the channel's port holds open, not where its path leads now: a link made anew may
        // point elsewhere while the port still drives the generator it opened.
        SerialPort* owned = engine_.bank().port(j);
        if (owned && owned->heldDevice() == device)
            return j;
    }
    return -1;
}

void GeneratorDiscovery::WatchGenerators() {
    GeneratorBank& bank = engine_.bank();
    const bool reopen = ++looks_ % ReopenEveryLooks == 0;
    for (int i = 0; i <= HighestChannel; ++i) {
        if (!engine_.channels[std::size_t(i)].GeneratorPresent)
            continue;
        SerialPort* port = bank.port(i);
        if (!port)
            continue;
        if (bank.generatorGone(i)) {
            if (reopen)
                ReconnectAside(i);
        } else if (port->hungUp()) {
            bank.setGeneratorGone(i, true);
            qCWarning(lcEngine) << "channel" << i + 1 << "lost its generator:" << port->errorText();
            watchView_->generatorGone(i, port->errorText());
        }
    }
}

const GeneratorModel* GeneratorDiscovery::ReturnedModel(int i) {
    GeneratorBank& bank = engine_.bank();
    SerialPort* port = bank.port(i);
    // Never inside another write: the generator is brought back between the tick's commands.
    if (!port || !bank.generatorGone(i) || engine_.values.WriteInProgress)
        return nullptr;
    port->setPortNumber(i + 1);
    const GeneratorModel* model = FindGeneratorModel(port->description());
    if (!model)
        return nullptr;
    if (const int owner = OwnerOf(*port, i); owner >= 0) {
        qCDebug(lcEngine) << "channel" << i + 1 << "finds the generator of channel" << owner + 1;
        return nullptr;
    }
    return model;
}

bool GeneratorDiscovery::Reconnect(int i) {
    if (i < 0 || i > HighestChannel)
        return false;
    if (reopening_[std::size_t(i)]) {
        helper_.waitForDone();
        return FinishReconnect(i);
    }
    const GeneratorModel* model = ReturnedModel(i);
    if (!model)
        return false;
    SerialPort* port = engine_.bank().port(i);
    port->setLineSettings(model->lineSettings());
    if (!port->open()) {
        qCDebug(lcEngine) << "channel" << i + 1 << "cannot reopen its port yet:" << port->errorText();
        return false;
    }
    return BringBack(i, *model);
}

void GeneratorDiscovery::ReconnectAside(int i) {
    SerialPort* port = engine_.bank().port(i);
    if (!port || !port->opensInTwoHalves()) {
        Reconnect(i);
        return;
    }
    if (reopening_[std::size_t(i)])
        return;
    const GeneratorModel* model = ReturnedModel(i);
    if (!model)
        return;
    port->setLineSettings(model->lineSettings());
    reopening_[std::size_t(i)] = model;
    // The port's lock file is written and synced to disk as it opens; the tick must not wait for that.
    helper_.start([this, port, i] {
        port->prepareOpen();
        FinishReconnectLater(i);
    });
}

void GeneratorDiscovery::FinishReconnectLater(int i) {
    // Queued to this thread's event loop; safe to call from the helper thread.
    QMetaObject::invokeMethod(
        &inbox_,
        [this, i] {
            if (reopening_[std::size_t(i)])
                FinishReconnect(i);
        },
        Qt::QueuedConnection);
}

bool GeneratorDiscovery::FinishReconnect(int i) {
    const GeneratorModel* model = reopening_[std::size_t(i)];
    SerialPort* port = engine_.bank().port(i);
    if (!model || !port)
        return false;
    // Never inside another write: the open is taken up on a later turn of the event loop.
    if (engine_.values.WriteInProgress) {
        FinishReconnectLater(i);
        return false;
    }
    reopening_[std::size_t(i)] = nullptr;
    if (!port->finishOpen()) {
        qCDebug(lcEngine) << "channel" << i + 1 << "cannot reopen its port yet:" << port->errorText();
        return false;
    }
    return BringBack(i, *model);
}

bool GeneratorDiscovery::BringBack(int i, const GeneratorModel& model) {
    GeneratorBank& bank = engine_.bank();
    bank.setModel(i, model);
    // Still marked gone while it is brought to the channel's state, so that a write that fails now tells
    // nothing new: a generator that does not take these commands is not back, and is tried again later.
    if (!BringToChannelState(i)) {
        qCDebug(lcEngine) << "channel" << i + 1
                          << "reopened its port, but its generator takes no commands yet";
        return false;
    }
    bank.setGeneratorGone(i, false);
    qCInfo(lcEngine) << "channel" << i + 1 << "has its generator back";
    watchView_->generatorBack(i);
    return true;
}

void GeneratorDiscovery::ReconnectGone() {
    // A generator plugged back in is taken up at once, not at the watch's next try.
    for (int i = 0; i <= HighestChannel; ++i)
        if (engine_.channels[std::size_t(i)].GeneratorPresent && engine_.bank().generatorGone(i))
            Reconnect(i);
}

bool GeneratorDiscovery::BringToChannelState(int i) {
    ChannelState& c = engine_.channels[std::size_t(i)];
    double hertz = 0.0;
    if (c.status == Running)
        hertz = c.outputFrequency;
    else if (c.status == Held)
        hertz = c.lastSentFrequency;
    engine_.values.WriteInProgress = true;
    // A channel that never had a program has no waveform or duty cycle of its own to give.
    const bool settings =
        c.stepCount == 0 ||
        (engine_.SendGeneratorCommand(i, GeneratorSetting::Waveform, c.waveform) == SendResult::Sent &&
         engine_.SendGeneratorCommand(i, GeneratorSetting::DutyCycle, c.dutyCycle) == SendResult::Sent);
    const bool frequency =
        settings && engine_.SendGeneratorCommand(i, GeneratorSetting::Frequency, hertz) == SendResult::Sent;
    engine_.values.WriteInProgress = false;
    if (!frequency)
        return false;
    // What the generator now has: the tick sends again when the frequency changes.
    c.lastSentFrequency = hertz;
    return true;
}

void GeneratorDiscovery::SendIdentification(bool showNumbers) {
    // The set of idle channels is judged anew on each pass: a channel started in between is left alone.
    for (int i = 0; i <= HighestChannel; ++i) {
        const ChannelState& c = engine_.channels[std::size_t(i)];
        if (!c.GeneratorPresent || c.status == Running)
            continue;
        // Nothing more for a command that fails here: the operator is looking at the generators and sees
        // the one that does not show its number, or keeps showing it, and the bank names its port.
        if (showNumbers)
            std::ignore = engine_.bank().SendGeneratorCommand(i, GeneratorSetting::Frequency,
                                                              double(i + 1) / 100.0, 1.0);
        else if (c.status == Held)
            // The tick sends a held channel nothing until it is released: it gets back the frequency it
            // was holding here, or its generator would stay silent all that time.
            std::ignore = engine_.SendGeneratorCommand(i, GeneratorSetting::Frequency, c.lastSentFrequency);
        else
            std::ignore = engine_.bank().SendGeneratorCommand(i, GeneratorSetting::Frequency, 0.0, 1.0);
    }
}

void GeneratorDiscovery::IdentifyPorts() {
    ReconnectGone();
    SendIdentification(true);
    dialogs_.tell(texts_.text(u"MSGBOX10TEXT"), texts_.text(u"MSGBOX10TITLE"));
    SendIdentification(false);
}

QList<int> GeneratorDiscovery::SilenceAllGenerators() {
    // One pulled adapter must not leave the generators after it running: every one is sent 0 Hz, also
    // one plugged back in since the watch last looked.
    ReconnectGone();
    QList<int> notSilenced;
    for (int i = 0; i <= HighestChannel; ++i) {
        if (engine_.channels[std::size_t(i)].GeneratorPresent &&
            engine_.SendGeneratorCommand(i, GeneratorSetting::Frequency, 0.0) != SendResult::Sent) {
            qCWarning(lcEngine) << "channel" << i + 1 << "could not be set to 0 Hz";
            notSilenced.append(i);
        }
    }
    return notSilenced;
}

QString ClampGeneratorCount(const QString& text) {
    return ClampField(text, 1, ChannelCount);
}

} // namespace halvex
