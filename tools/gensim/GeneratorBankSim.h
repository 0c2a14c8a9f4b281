// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandReader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <map>
#include <memory>

class QIODevice;
class QSocketNotifier;

namespace halvex {

// One line as a simulated generator received it.
struct ReceivedLine {
    qint64 ms = 0; // since the bank opened
    int port = 0;
    QByteArray text; // without the line feed; a runaway line is cut at LineCap bytes
    LineVerdict verdict = LineVerdict::Malformed;
    bool cut = false;
};

// What a simulated generator shows: its last good commands.
struct SimGenerator {
    double frequencyHz = 0;
    int waveform = -1;   // none received yet
    int dutyCycle = -1;  // none received yet
    qint64 commands = 0; // every line received
    qint64 rejected = 0; // lines recorded as "?" or "!"
    bool unplugged = false;
};

// A bank of simulated generators, each behind a pseudo-terminal: the program opens the terminal's slave
// side through the same serial code as a USB adapter, and the bank reads the master side. Every line is
// checked as a generator would read it and recorded. The bank reads from the event loop of the thread
// it lives in; waitForLines() runs that loop until the lines are there.
//
// Once the port map is written, each port also has a stable name, a link FOLDER/gensim/port-N to its
// terminal, as a USB adapter has one under /dev/serial/by-path; the map's lines point at the links. A
// pulled port loses its link; a port that comes back gets a new terminal behind the same link.
class GeneratorBankSim : public QObject {
    Q_OBJECT
public:
    static constexpr int LineCap = 256;
    static constexpr int HistoryLimit = 1000;
    static constexpr const char* DeviceName = "Prolific USB-to-Serial Comm Port (simulated)";
    static constexpr const char* LinkFolder = "gensim";

    explicit GeneratorBankSim(QObject* parent = nullptr);
    // Closes the terminals and removes the links (but not the port map's lines: see removePortMap()).
    ~GeneratorBankSim() override;

    // Opens one terminal for each port number (1..127) and starts the clock.
    bool open(const QList<int>& ports, QString* errorText = nullptr);
    // Links each port in `folder`/gensim and maps the ports to their links in `folder`/SerialPorts.txt,
    // pulled ports too (their lines stay, as a by-path name does, and reach nothing until they return).
    // Other lines of the file are kept; earlier lines for the same ports are replaced.
    bool writePortMap(const QString& folder, QString* errorText = nullptr);
    // Takes the bank's own lines out of the file again and removes its links, so that no one is sent to
    // its terminals once they have gone; the file goes when nothing else is left in it.
    bool removePortMap(QString* errorText = nullptr);
    // Every line received is written to `log` as one line and flushed at once (see LogLine).
    void setLog(QIODevice* log) { log_ = log; }

    QList<int> ports() const;
    // The port's terminal, its latest one after it has come back.
    QString terminalPath(int port) const;
    // The port's stable name; empty until the port map is written.
    QString linkPath(int port) const;
    SimGenerator generator(int port) const;
    // The port's latest lines (up to HistoryLimit) and the number received in all, across pulls.
    QList<ReceivedLine> lines(int port) const;
    qint64 lineCount(int port) const;
    // How many times others hold the port's terminal open right now.
    int peerCount(int port) const;
    qint64 elapsedMs() const { return clock_.isValid() ? clock_.elapsed() : 0; }

    // Closes the port's terminal and removes its link, as if its adapter were pulled out: writes to it
    // fail from now on and its name reaches no device.
    void unplug(int port);
    void unplugAfter(int port, int ms);
    // A pulled port comes back on a new terminal behind its link, its generator as just plugged in:
    // no frequency, waveform or duty cycle yet. Its lines and counts go on. False when the port is not
    // pulled or no terminal can be had.
    bool replug(int port, QString* errorText = nullptr);
    void replugAfter(int port, int ms);

    // Runs the event loop until `port` has received `count` lines in all, or `timeoutMs` has passed.
    bool waitForLines(int port, qint64 count, int timeoutMs);

    // "SECONDS PORT LINE", "SECONDS PORT ? LINE" or "SECONDS PORT ! LINE", without a line end. Bytes
    // outside printable ASCII are written \xHH and a backslash \\; a cut line ends in \... .
    static QByteArray LogLine(const ReceivedLine& line);

signals:
    void lineReceived(const halvex::ReceivedLine& line);
    // A port was pulled (false) or came back (true).
    void plugChanged(int port, bool plugged);

private:
    struct Terminal;
    bool OpenTerminal(Terminal& t, QString* errorText);
    void Read(Terminal& t);
    void Complete(Terminal& t, bool cut);
    bool SettingsRight(const Terminal& t) const;
    void Close(Terminal& t);
    bool Link(const Terminal& t, QString* errorText);
    void Unlink(const Terminal& t);
    void RemoveLinks();
    void ReadOpenings();

    std::map<int, std::unique_ptr<Terminal>> terminals_;
    QElapsedTimer clock_;
    QIODevice* log_ = nullptr;
    QString mapPath_;
    QString linkDir_;
    int watcher_ = -1; // inotify: who opens and closes the terminals
    bool watchTried_ = false;
    std::unique_ptr<QSocketNotifier> watcherNotifier_;
};

} // namespace halvex
