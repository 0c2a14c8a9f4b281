// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ChannelEngine.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace halvex {

class Dialogs;
class GeneratorModel;
class LanguageTable;
class SerialPort;

// Who is told that a found generator has gone (`why` in the system's words), or is back and brought to
// its channel's state. Its channel keeps its button all the while.
class GeneratorWatchView {
public:
    virtual ~GeneratorWatchView() = default;
    virtual void generatorGone(int channel, const QString& why) = 0;
    virtual void generatorBack(int channel) = 0;
};

// What the generator search shows while it runs; unless the watch is given a view of its own
// (setWatchView), it is told the watch's findings as well.
class DiscoveryView : public GeneratorWatchView {
public:
    virtual ~DiscoveryView() = default;
    virtual void setSearchProgress(const QString& text) = 0; // the splash window's status label
    virtual void addDeviceName(const QString& name) = 0;     // List8
    // The device name read on the port of channel `channel` (an index), for List8; a window may say the
    // channel beside it.
    virtual void addChannelDeviceName(int channel, const QString& name) {
        Q_UNUSED(channel);
        addDeviceName(name);
    }
    virtual void setGeneratorCount(const QString& text) = 0;       // Label44
    virtual void setChannelVisible(int channel, bool visible) = 0; // the channel's button
    // A line about a port that failed, in the operator's language and short enough for List8; `why`
    // is the system's own wording, shown where the line is pointed at.
    virtual void addDeviceProblem(const QString& line, const QString& why) {
        Q_UNUSED(why);
        addDeviceName(line);
    }
    void generatorGone(int channel, const QString& why) override {
        Q_UNUSED(channel);
        Q_UNUSED(why);
    }
    void generatorBack(int channel) override { Q_UNUSED(channel); }
};

// Finds the generators on serial ports 1 to 127 (port n is channel n - 1): a port whose device name is
// the adapter of a generator model (FindGeneratorModel) carries one, unless another channel already owns that
// device (a second path to the same generator is refused and listed with its owner). Found channels keep
// their generator, their open port and their button until the program ends.
class GeneratorDiscovery {
public:
    using PortFactory = std::function<std::unique_ptr<SerialPort>()>;

    GeneratorDiscovery(ChannelEngine& engine, PortFactory makePort, const LanguageTable& texts,
                       Dialogs& dialogs, DiscoveryView& view, std::function<void()> letEventsRun = {});
    ~GeneratorDiscovery();

    // Walks the ports without a generator. `expectedCount` is the Advanced menu's generator count text:
    // the search ends once that many are found; when it is empty, the operator is asked once per run,
    // after the first generator, whether to search on.
    void ScanForGenerators(const QString& expectedCount);
    // Begins opening, before the search, the ports it will take up for `expectedCount`, as it opens them
    // ahead of its walk: their waiting runs beside what the program does until the search. The next
    // search takes them up in its walk; what it does not take (their devices changed meanwhile, or it
    // was given another count) is closed again once it is done. Nothing is written to them before.
    void BeginOpeningAhead(const QString& expectedCount);

    // Makes every idle generator show its own channel number (sent as channel / 100 Hz, without the
    // channel's multiplier, so the digits are always the channel number), waits for the operator's OK,
    // then gives each idle generator back its output: a held channel's the frequency it holds (through
    // its multiplier), every other one's 0 Hz.
    void IdentifyPorts();

    // 0 Hz to every generator, in channel order; a failed write does not stop the others. Returns the
    // channels whose generator the 0 Hz did not reach: they may go on sending after the program ends.
    [[nodiscard]] QList<int> SilenceAllGenerators();

    // One look at every found generator, without writing to it. A port that has hung up (its adapter
    // pulled out) marks its channel as gone and tells the view once; the tick goes on running the
    // channel. Every ReopenEveryLooks-th look also tries each gone channel's port again, as Reconnect
    // does, except that a port whose open waits for the disk is opened on the helper thread: the
    // generator is brought back from the event loop once its port is open, and the tick goes on
    // meanwhile. Meant to be called every WatchIntervalMs.
    static constexpr int WatchIntervalMs = 250;
    static constexpr int ReopenEveryLooks = 4;
    void WatchGenerators();
    // Where the watch tells a generator's going and coming back: straight to those who tell the operator.
    void setWatchView(GeneratorWatchView& view) { watchView_ = &view; }

    // Tries the port of a gone channel again: the port map is read afresh (a returning adapter may come
    // back by another path that maps to the channel), and a generator found there that no other channel
    // owns is opened with its model's line settings and brought to the channel's state: its waveform and
    // duty cycle (when the channel has had a program), then the frequency it should be sending (Running: the
    // current one; Held: the held one; Stopped or Paused: 0 Hz). Returns whether the generator is back: one
    // that does not take those commands stays gone, and is tried again. A reopening the watch has begun on
    // the helper thread is waited for and finished here.
    bool Reconnect(int channel);

    long GeneratorsFound() const { return found_; }
    // The adapters of the last search that this user was not allowed to open, with the system's reason:
    // their channels are not counted, and no driver is missing for them.
    struct RefusedPort {
        int portNumber;
        QString why;
    };
    const std::vector<RefusedPort>& AccessRefused() const { return accessRefused_; }
    // The adapters of the last search that another program holds: not counted either, and their driver
    // is there too.
    const std::vector<RefusedPort>& PortsInUse() const { return inUse_; }
    bool MoreGeneratorsAsked() const { return moreAsked_; }

    // How many ports the search opens at once ahead of its walk (their lock files wait for the disk).
    static constexpr int OpensAtOnce = 8;

private:
    class OpensAhead;
    // Starts opening, on helper threads, the ports from channel index `from` on that the walk will open:
    // those whose device names a generator model that no other channel owns, up to where the walk would
    // end or ask whether to search on.
    void OpenAhead(int from, const QString& expectedCount, OpensAhead& ahead);
    void SendIdentification(bool showNumbers);
    // The channel with a generator, other than `except`, whose open port holds the device `probe`
    // selects; -1 when none does.
    int OwnerOf(SerialPort& probe, int except = -1) const;
    // Whether every command reached the generator.
    bool BringToChannelState(int channel);
    void ReconnectGone();
    // The model of the generator a gone channel's port reaches again, when it may be reopened now.
    const GeneratorModel* ReturnedModel(int channel);
    void ReconnectAside(int channel);
    void FinishReconnectLater(int channel);
    bool FinishReconnect(int channel);
    bool BringBack(int channel, const GeneratorModel& model);

    ChannelEngine& engine_;
    PortFactory makePort_;
    const LanguageTable& texts_;
    Dialogs& dialogs_;
    DiscoveryView& view_;
    GeneratorWatchView* watchView_ = &view_;
    std::function<void()> letEventsRun_;
    std::unique_ptr<SerialPort> probe_; // never opened: it only asks for device names
    std::vector<RefusedPort> accessRefused_;
    std::vector<RefusedPort> inUse_;
    long found_ = 0;
    long looks_ = 0;
    bool moreAsked_ = false;
    // The watch's reopenings under way on the helper thread, with the model each port is opened for.
    std::array<const GeneratorModel*, ChannelCount> reopening_{};
    QObject inbox_; // receives the helper's results on this thread
    QThreadPool helper_;
    std::unique_ptr<OpensAhead> begunAhead_; // by BeginOpeningAhead, for the next search
    QString begunFor_;                       // the count they were begun for
};

// The text of the Advanced menu's generator count field after the operator leaves it: its number
// limited to 1..127.
QString ClampGeneratorCount(const QString& text);

} // namespace halvex
