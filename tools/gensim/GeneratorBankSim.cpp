// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeneratorBankSim.h"

#include "BankPortMap.h"

#include "support/Channels.h"
#include "support/TextFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QIODevice>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace halvex {

struct GeneratorBankSim::Terminal {
    int port = 0;
    int master = -1;
    // The bank keeps the slave side open itself, so that the master stays usable while the program
    // closes and reopens its port.
    int slave = -1;
    int watch = -1; // inotify watch on the slave device
    // Opens of the slave device by others that are not closed yet. A peer that puts the terminal in
    // exclusive mode and dies without closing its port leaves that mode behind, because the bank's own
    // slave stays open: when the last peer has gone, the bank takes it off again.
    int peers = 0;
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
    RemoveLinks();
    watcherNotifier_.reset();
    if (watcher_ >= 0)
        ::close(watcher_);
}

bool GeneratorBankSim::OpenTerminal(Terminal& t, QString* errorText) {
    auto fail = [&](const QString& what) {
        if (errorText)
            *errorText = what + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    };
    if (!watchTried_) {
        watchTried_ = true;
        watcher_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watcher_ >= 0) {
            watcherNotifier_ = std::make_unique<QSocketNotifier>(watcher_, QSocketNotifier::Read);
            connect(watcherNotifier_.get(), &QSocketNotifier::activated, this, [this] { ReadOpenings(); });
        } else {
            qWarning("halvex-gensim: cannot watch who opens the terminals (%s): a peer killed with a port "
                     "open may leave it refused to the next opener",
                     strerror(errno));
        }
    }
    auto newMaster = [](QString& path) {
        const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        char name[128];
        if (fd >= 0 &&
            (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0)) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return -1;
        }
        if (fd >= 0)
            path = QString::fromLocal8Bit(name);
        return fd;
    };
    QString path;
    int master = newMaster(path);
    // A port that comes back gets a terminal of another name, as an adapter plugged in again comes back
    // as a new tty: the kernel would hand out the lowest free number, often the one just closed.
    if (master >= 0 && path == t.path) {
        QString other;
        const int second = newMaster(other);
        if (second >= 0) {
            ::close(master);
            master = second;
            path = other;
        }
    }
    if (master < 0)
        return fail(QStringLiteral("no pseudo-terminal for port %1").arg(t.port));
    const QByteArray name = QFile::encodeName(path);
    const int slave = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        const bool failed = fail(QStringLiteral("cannot open %1").arg(path));
        ::close(master);
        return failed;
    }
    // Raw bytes, but the terminal's own speed stays: a peer that does not set 19200 8N1 is seen.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        const speed_t speed = ::cfgetospeed(&tio);
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, speed);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    // Watched only from here on, so that the bank's own slave is not counted as a peer.
    const int watch = watcher_ < 0 ? -1 : ::inotify_add_watch(watcher_, name.constData(), IN_OPEN | IN_CLOSE);
    if (watcher_ >= 0 && watch < 0)
        qWarning("halvex-gensim: cannot watch who opens %s (%s): a peer killed with it open may leave it "
                 "refused to the next opener",
                 name.constData(), strerror(errno));
    t.master = master;
    t.slave = slave;
    t.watch = watch;
    t.peers = 0;
    t.path = path;
    t.notifier = std::make_unique<QSocketNotifier>(t.master, QSocketNotifier::Read);
    Terminal* raw = &t;
    connect(t.notifier.get(), &QSocketNotifier::activated, this, [this, raw] { Read(*raw); });
    return true;
}

bool GeneratorBankSim::open(const QList<int>& ports, QString* errorText) {
    for (int port : ports) {
        if (port < 1 || port > ChannelCount || terminals_.count(port))
            continue;
        auto t = std::make_unique<Terminal>();
        t->port = port;
        if (!OpenTerminal(*t, errorText))
            return false;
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

QString GeneratorBankSim::linkPath(int port) const {
    if (linkDir_.isEmpty() || !terminals_.count(port))
        return {};
    return linkDir_ + QStringLiteral("/port-%1").arg(port);
}

int GeneratorBankSim::peerCount(int port) const {
    const auto it = terminals_.find(port);
    return it == terminals_.end() ? 0 : it->second->peers;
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
    if (t.watch >= 0 && watcher_ >= 0)
        ::inotify_rm_watch(watcher_, t.watch);
    if (t.slave >= 0)
        ::close(t.slave);
    if (t.master >= 0)
        ::close(t.master);
    t.slave = t.master = t.watch = -1;
    t.peers = 0;
    t.pending.clear();
    t.discarding = false;
}

void GeneratorBankSim::ReadOpenings() {
    // Everything queued is counted before anything is decided, so that a peer that has opened the
    // terminal again in the meantime is not taken for gone.
    alignas(inotify_event) char buffer[4096];
    QSet<int> closed;
    for (;;) {
        const ssize_t n = ::read(watcher_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i + ssize_t(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer + i, sizeof event);
            i += ssize_t(sizeof event) + ssize_t(event.len);
            for (auto& [port, t] : terminals_) {
                if (t->watch != event.wd)
                    continue;
                if (event.mask & IN_OPEN)
                    ++t->peers;
                if (event.mask & IN_CLOSE) {
                    t->peers = std::max(0, t->peers - 1);
                    closed.insert(port);
                }
            }
        }
    }
    for (int port : closed) {
        Terminal& t = *terminals_[port];
        // Exclusive mode keeps every later opener out but the superuser, and no one clears it once its
        // holder has gone without closing its port; the last peer to go takes it along.
        if (t.peers == 0 && t.slave >= 0)
            ::ioctl(t.slave, TIOCNXCL);
    }
}

void GeneratorBankSim::unplug(int port) {
    const auto it = terminals_.find(port);
    if (it == terminals_.end() || it->second->state.unplugged)
        return;
    Close(*it->second);
    Unlink(*it->second);
    it->second->state.unplugged = true;
    emit plugChanged(port, false);
}

void GeneratorBankSim::unplugAfter(int port, int ms) {
    QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, port] { unplug(port); });
}

bool GeneratorBankSim::replug(int port, QString* errorText) {
    const auto it = terminals_.find(port);
    if (it == terminals_.end() || !it->second->state.unplugged) {
        if (errorText)
            *errorText = QStringLiteral("port %1 is not pulled").arg(port);
        return false;
    }
    Terminal& t = *it->second;
    if (!OpenTerminal(t, errorText))
        return false;
    const qint64 commands = t.state.commands;
    const qint64 rejected = t.state.rejected;
    t.state = SimGenerator{};
    t.state.commands = commands;
    t.state.rejected = rejected;
    const bool linked = Link(t, errorText);
    emit plugChanged(port, true);
    return linked;
}

void GeneratorBankSim::replugAfter(int port, int ms) {
    QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, port] {
        QString error;
        if (!replug(port, &error))
            qWarning("halvex-gensim: %s", qPrintable(error));
    });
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

bool GeneratorBankSim::Link(const Terminal& t, QString* errorText) {
    if (linkDir_.isEmpty() || t.state.unplugged)
        return true;
    // Made beside it and renamed over it, so that the name never reaches a half-made link and an old link
    // left by a bank that was killed is replaced.
    const QByteArray link = QFile::encodeName(linkPath(t.port));
    const QByteArray fresh = QFile::encodeName(linkDir_ + QStringLiteral("/.port-%1.new").arg(t.port));
    ::unlink(fresh.constData());
    if (::symlink(QFile::encodeName(t.path).constData(), fresh.constData()) == 0 &&
        ::rename(fresh.constData(), link.constData()) == 0)
        return true;
    if (errorText)
        *errorText = QStringLiteral("cannot link %1 to %2: %3")
                         .arg(linkPath(t.port), t.path, QString::fromLocal8Bit(strerror(errno)));
    ::unlink(fresh.constData());
    return false;
}

void GeneratorBankSim::Unlink(const Terminal& t) {
    if (!linkDir_.isEmpty())
        ::unlink(QFile::encodeName(linkPath(t.port)).constData());
}

void GeneratorBankSim::RemoveLinks() {
    if (linkDir_.isEmpty())
        return;
    for (const auto& [port, t] : terminals_)
        Unlink(*t);
    // Only when empty: anything else in it is someone else's.
    ::rmdir(QFile::encodeName(linkDir_).constData());
    linkDir_.clear();
}

bool GeneratorBankSim::writePortMap(const QString& folder, QString* errorText) {
    // The map's paths are absolute: the program takes a path without a leading "/" for a device name.
    const QString linkDir = QDir::cleanPath(QDir(folder).absoluteFilePath(QLatin1String(LinkFolder)));
    if (linkDir != linkDir_) {
        RemoveLinks();
        if (!QDir().mkpath(linkDir)) {
            if (errorText)
                *errorText = QStringLiteral("cannot make the folder %1").arg(linkDir);
            return false;
        }
        linkDir_ = linkDir;
    }
    for (const auto& [port, t] : terminals_)
        if (!Link(*t, errorText))
            return false;

    mapPath_ = FindFileNoCase(folder, QString::fromLatin1(PortMapFileName));
    const TextFileContent old = ReadTextLines(mapPath_);
    QStringList lines;
    for (const QString& line : old.lines) {
        const auto mapped = ReadPortMapLine(line);
        if (!mapped || !terminals_.count(mapped->port))
            lines.append(line);
    }
    for (const auto& [port, t] : terminals_)
        lines.append(PortMapLineText({port, linkPath(port), QString::fromLatin1(DeviceName)}));
    return WriteTextLines(mapPath_, lines, errorText) == FileError::None;
}

bool GeneratorBankSim::removePortMap(QString* errorText) {
    std::map<int, QString> links;
    for (const auto& [port, t] : terminals_)
        links[port] = linkPath(port);
    RemoveLinks();
    if (mapPath_.isEmpty())
        return true;
    const TextFileContent old = ReadTextLines(mapPath_);
    QStringList lines;
    for (const QString& line : old.lines) {
        const auto mapped = ReadPortMapLine(line);
        const bool ours = mapped && links.count(mapped->port) && links[mapped->port] == mapped->path;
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
