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
class GeneratorBankSim : public QObject {
    Q_OBJECT
public:
    static constexpr int LineCap = 256;
    static constexpr int HistoryLimit = 1000;
    static constexpr const char* DeviceName = "Prolific USB-to-Serial Comm Port (simulated)";

    explicit GeneratorBankSim(QObject* parent = nullptr);
    ~GeneratorBankSim() override;

    // Opens one terminal for each port number (1..127) and starts the clock.
    bool open(const QList<int>& ports, QString* errorText = nullptr);
    // Maps the bank's ports to its terminals in `folder`/SerialPorts.txt. Other lines of the file are
    // kept; earlier lines for the same ports are replaced.
    bool writePortMap(const QString& folder, QString* errorText = nullptr);
    // Takes the bank's own lines out of the file again, so that no one is sent to its terminals once
    // they have gone; the file goes when nothing else is left in it.
    bool removePortMap(QString* errorText = nullptr);
    // Every line received is written to `log` as one line and flushed at once (see LogLine).
    void setLog(QIODevice* log) { log_ = log; }

    QList<int> ports() const;
    QString terminalPath(int port) const;
    SimGenerator generator(int port) const;
    // The port's latest lines (up to HistoryLimit) and the number received in all.
    QList<ReceivedLine> lines(int port) const;
    qint64 lineCount(int port) const;
    qint64 elapsedMs() const { return clock_.isValid() ? clock_.elapsed() : 0; }

    // Closes the port's terminal, as if its adapter were pulled out: writes to it fail from now on.
    void unplug(int port);
    void unplugAfter(int port, int ms);

    // Runs the event loop until `port` has received `count` lines in all, or `timeoutMs` has passed.
    bool waitForLines(int port, qint64 count, int timeoutMs);

    // "SECONDS PORT LINE", "SECONDS PORT ? LINE" or "SECONDS PORT ! LINE", without a line end. Bytes
    // outside printable ASCII are written \xHH and a backslash \\; a cut line ends in \... .
    static QByteArray LogLine(const ReceivedLine& line);

signals:
    void lineReceived(const halvex::ReceivedLine& line);

private:
    struct Terminal;
    void Read(Terminal& t);
    void Complete(Terminal& t, bool cut);
    bool SettingsRight(const Terminal& t) const;
    void Close(Terminal& t);

    std::map<int, std::unique_ptr<Terminal>> terminals_;
    QElapsedTimer clock_;
    QIODevice* log_ = nullptr;
    QString mapPath_;
};

} // namespace halvex
