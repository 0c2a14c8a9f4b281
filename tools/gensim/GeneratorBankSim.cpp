#include "GeneratorBankSim.h"

#include "generator/PortMap.h"
#include "support/TextFile.h"

#include <QEventLoop>
#include <QFile>
#include <QIODevice>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace halvex {

struct GeneratorBankSim::Terminal {
    int port = 0;
    int master = -1;
    // The bank keeps the slave side open itself, so that the master stays usable while the program
    // closes and reopens its port.
    int slave = -1;
    QString path;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray pending;
    bool discarding = false; // the rest of a line that was cut
    SimGenerator state;
    std::deque<ReceivedLine> history;
    qint64 count = 0;
};

GeneratorBankSim::GeneratorBankSim(QObject* parent) : QObject(parent) {}

GeneratorBankSim::~GeneratorBankSim() {
    for (auto& [port, t] : terminals_)
        Close(*t);
}

bool GeneratorBankSim::open(const QList<int>& ports, QString* errorText) {
    auto fail = [&](const QString& what) {
        if (errorText)
            *errorText = what + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    };
    for (int port : ports) {
        if (port < 1 || port > PortMap::Ports || terminals_.count(port))
            continue;
        auto t = std::make_unique<Terminal>();
        t->port = port;
        t->master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (t->master < 0)
            return fail(QStringLiteral("no pseudo-terminal for port %1").arg(port));
        char name[128];
        if (::grantpt(t->master) != 0 || ::unlockpt(t->master) != 0 ||
            ::ptsname_r(t->master, name, sizeof name) != 0) {
            ::close(t->master);
            return fail(QStringLiteral("cannot unlock the terminal of port %1").arg(port));
        }
        t->path = QString::fromLocal8Bit(name);
        t->slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (t->slave < 0) {
            ::close(t->master);
            return fail(QStringLiteral("cannot open %1").arg(t->path));
        }
        // Raw bytes, but the terminal's own speed stays: a peer that does not set 19200 8N1 is seen.
        termios tio{};
        if (::tcgetattr(t->slave, &tio) == 0) {
            const speed_t speed = ::cfgetospeed(&tio);
            ::cfmakeraw(&tio);
            ::cfsetspeed(&tio, speed);
            ::tcsetattr(t->slave, TCSANOW, &tio);
        }
        Terminal* raw = t.get();
        t->notifier = std::make_unique<QSocketNotifier>(t->master, QSocketNotifier::Read);
        connect(t->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { Read(*raw); });
        terminals_[port] = std::move(t);
    }
    if (!clock_.isValid())
        clock_.start();
    return true;
}

QList<int> GeneratorBankSim::ports() const {
    QList<int> list;
    for (const auto& [port, t] : terminals_)
        list.append(port);
    return list;
}

QString GeneratorBankSim::terminalPath(int port) const {
    const auto it = terminals_.find(port);
    return it == terminals_.end() ? QString() : it->second->path;
}

SimGenerator GeneratorBankSim::generator(int port) const {
    const auto it = terminals_.find(port);
    return it == terminals_.end() ? SimGenerator{} : it->second->state;
}

QList<ReceivedLine> GeneratorBankSim::lines(int port) const {
    const auto it = terminals_.find(port);
    if (it == terminals_.end())
        return {};
    return QList<ReceivedLine>(it->second->history.begin(), it->second->history.end());
}

qint64 GeneratorBankSim::lineCount(int port) const {
    const auto it = terminals_.find(port);
    return it == terminals_.end() ? 0 : it->second->count;
}

void GeneratorBankSim::Read(Terminal& t) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(t.master, buffer, sizeof buffer);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buffer[i];
                if (c == '\n') {
                    if (t.discarding)
                        t.discarding = false;
                    else
                        Complete(t, false);
                } else if (!t.discarding) {
                    t.pending.append(c);
                    if (t.pending.size() >= LineCap) {
                        Complete(t, true);
                        t.discarding = true;
                    }
                }
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        // No slave side is open (EIO): the master would report that on every turn of the loop, so listen
        // again a little later, when the next peer may have opened it.
        if (t.notifier) {
            t.notifier->setEnabled(false);
            QTimer::singleShot(100, this, [this, port = t.port] {
                const auto it = terminals_.find(port);
                if (it != terminals_.end() && it->second->notifier)
                    it->second->notifier->setEnabled(true);
            });
        }
        return;
    }
}

bool GeneratorBankSim::SettingsRight(const Terminal& t) const {
    // On the master side these read the slave side's settings, the ones the program set.
    termios tio{};
    if (::tcgetattr(t.master, &tio) != 0)
        return false;
    return ::cfgetospeed(&tio) == B19200 && (tio.c_cflag & CSIZE) == CS8 && !(tio.c_cflag & PARENB) &&
           !(tio.c_cflag & CSTOPB);
}

void GeneratorBankSim::Complete(Terminal& t, bool cut) {
    ReceivedLine line;
    line.ms = elapsedMs();
    line.port = t.port;
    line.text = t.pending;
    line.cut = cut;
    t.pending.clear();

    const ReadCommand command = cut ? ReadCommand{} : ReadCommandLine(line.text);
    line.verdict = !SettingsRight(t) ? LineVerdict::WrongSettings : command.verdict;
    ++t.state.commands;
    if (line.verdict == LineVerdict::Good) {
        if (command.word == 'f')
            t.state.frequencyHz = command.frequencyHz;
        else if (command.word == 'w')
            t.state.waveform = command.value;
        else
            t.state.dutyCycle = command.value;
    } else {
        ++t.state.rejected;
    }
    if (log_) {
        log_->write(LogLine(line) + '\n');
        if (auto* file = qobject_cast<QFile*>(log_))
            file->flush();
    }
    t.history.push_back(line);
    if (t.history.size() > std::size_t(HistoryLimit))
        t.history.pop_front();
    ++t.count;
    emit lineReceived(line);
}

QByteArray GeneratorBankSim::LogLine(const ReceivedLine& line) {
    QByteArray out = QByteArray::number(line.ms / 1000);
    out += '.';
    out += QByteArray::number(line.ms % 1000).rightJustified(3, '0');
    out += ' ';
    out += QByteArray::number(line.port);
    out += ' ';
    if (line.verdict == LineVerdict::Malformed)
        out += "? ";
    else if (line.verdict == LineVerdict::WrongSettings)
        out += "! ";
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : line.text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c > 0x7E) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (line.cut)
        out += "\\...";
    return out;
}

void GeneratorBankSim::Close(Terminal& t) {
    t.notifier.reset();
    if (t.slave >= 0)
        ::close(t.slave);
    if (t.master >= 0)
        ::close(t.master);
    t.slave = t.master = -1;
    t.pending.clear();
}

void GeneratorBankSim::unplug(int port) {
    const auto it = terminals_.find(port);
    if (it == terminals_.end() || it->second->state.unplugged)
        return;
    Close(*it->second);
    it->second->state.unplugged = true;
}

void GeneratorBankSim::unplugAfter(int port, int ms) {
    QTimer::singleShot(ms, this, [this, port] { unplug(port); });
}

bool GeneratorBankSim::waitForLines(int port, qint64 count, int timeoutMs) {
    if (lineCount(port) >= count)
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &GeneratorBankSim::lineReceived, &loop, [&] {
        if (lineCount(port) >= count)
            loop.quit();
    });
    timeout.start(timeoutMs);
    loop.exec();
    return lineCount(port) >= count;
}

namespace {

// The port number a line of SerialPorts.txt maps, or 0 for a comment or a line that does not fit.
int MappedPort(const QString& line) {
    int n = 0;
    PortMapEntry e;
    return PortMap::ParseLine(line, n, e) ? n : 0;
}

} // namespace

bool GeneratorBankSim::writePortMap(const QString& folder, QString* errorText) {
    mapPath_ = FindFileNoCase(folder, QString::fromLatin1(PortMap::FileName));
    const TextFileContent old = ReadTextLines(mapPath_);
    QStringList lines;
    for (const QString& line : old.lines)
        if (!terminals_.count(MappedPort(line)))
            lines.append(line);
    for (const auto& [port, t] : terminals_)
        if (!t->state.unplugged)
            lines.append(QStringLiteral("%1=%2|%3").arg(port).arg(t->path, QLatin1String(DeviceName)));
    return WriteTextLines(mapPath_, lines, errorText) == FileError::None;
}

bool GeneratorBankSim::removePortMap(QString* errorText) {
    if (mapPath_.isEmpty())
        return true;
    const TextFileContent old = ReadTextLines(mapPath_);
    QStringList lines;
    for (const QString& line : old.lines) {
        int n = 0;
        PortMapEntry e;
        const bool ours =
            PortMap::ParseLine(line, n, e) && terminals_.count(n) && e.path == terminals_[n]->path;
        if (!ours)
            lines.append(line);
    }
    const QString path = mapPath_;
    mapPath_.clear();
    if (lines.isEmpty())
        return QFile::remove(path) || !QFile::exists(path);
    return WriteTextLines(path, lines, errorText) == FileError::None;
}

} // namespace halvex
