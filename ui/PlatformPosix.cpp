// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX side of the platform pieces: users, the private folder, the peer of a local socket, the
// termination signals and the simulated bank.
#include "ui/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

namespace halvex {

QString CurrentUser() {
    return QString::number(::getuid());
}

bool PeerIsUser(qintptr descriptor, const QString& user) {
    bool ok = false;
    const uid_t expected = user.toUInt(&ok);
    if (!ok || descriptor < 0)
        return false;
#if defined(SO_PEERCRED)
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == expected;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(descriptor), &uid, &gid) != 0)
        return false;
    return uid == expected;
#endif
}

QString PreparePrivateFolder(const QString& path, const QString& user) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QStringLiteral("cannot be made: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    // Not followed: a link planted under the name leads wherever its maker chose.
    if (::lstat(name.constData(), &info) != 0)
        return QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("is not a folder");
    if (QString::number(info.st_uid) != user)
        return QStringLiteral("belongs to another user");
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("is open to other users");
    return {};
}

namespace {

// The signals that end the program from outside: kill's default, Ctrl+C in the terminal, and the
// terminal closing.
constexpr std::array<int, 3> EndSignalNumbers{SIGTERM, SIGINT, SIGHUP};

// The handler writes the signal's number into one end; the window thread reads the other. write() is
// the only call the handler makes.
int EndPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(EndPipe[1], &byte, 1);
    errno = saved;
}

class EndSignals : public QObject {
public:
    explicit EndSignals(ProgramEndWatch& watch) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, EndPipe) != 0) {
            qCWarning(lcPlatform) << "a termination signal will leave the generators as they are:"
                                  << std::strerror(errno);
            return;
        }
        auto* notifier = new QSocketNotifier(EndPipe[0], QSocketNotifier::Read, this);
        QObject::connect(notifier, &QSocketNotifier::activated, this, [&watch] {
            unsigned char number = 0;
            if (::read(EndPipe[0], &number, 1) == 1)
                watch.Ended(ProgramEndWatch::Cause::Signal, 128 + number);
        });
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < EndSignalNumbers.size(); ++i) {
            struct sigaction& before = previous_[i];
            ::sigaction(EndSignalNumbers[i], nullptr, &before);
            // A signal the program was started to ignore (nohup, a background job) stays ignored.
            installed_[i] =
                before.sa_handler != SIG_IGN && ::sigaction(EndSignalNumbers[i], &action, nullptr) == 0;
        }
    }
    ~EndSignals() override {
        for (std::size_t i = 0; i < EndSignalNumbers.size(); ++i)
            if (installed_[i])
                ::sigaction(EndSignalNumbers[i], &previous_[i], nullptr);
        for (int& end : EndPipe) {
            if (end >= 0)
                ::close(end);
            end = -1;
        }
    }

private:
    std::array<struct sigaction, EndSignalNumbers.size()> previous_{};
    std::array<bool, EndSignalNumbers.size()> installed_{};
};

} // namespace

std::unique_ptr<QObject> WatchEndSignals(ProgramEndWatch& watch) {
    return std::make_unique<EndSignals>(watch);
}

QString SimulatedBankProgram(const QString& programFolder) {
    const QDir folder(programFolder);
    for (const QString& candidate : {folder.filePath(QStringLiteral("halvex-gensim")),
                                     folder.filePath(QStringLiteral("../libexec/halvex/halvex-gensim"))}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}

} // namespace halvex
