// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the platform pieces: users, the private folder, the peer of a local socket (a
// named pipe) and the ends the system announces (the console's events and the end of the desktop
// session). The simulated bank runs on pseudo-terminals, which Windows does not have.
#include "ui/Platform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>

#include <windows.h>

#include <sddl.h>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

namespace halvex {

namespace {

// The text form of the user a process runs as ("S-1-5-21-..."); empty when it cannot be read.
QString ProcessUser(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(int(size), '\0');
    QString user;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        LPWSTR text = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
            user = QString::fromWCharArray(text);
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return user;
}

} // namespace

QString CurrentUser() {
    return ProcessUser(GetCurrentProcess());
}

bool PeerIsUser(qintptr descriptor, const QString& user) {
    const HANDLE pipe = reinterpret_cast<HANDLE>(descriptor);
    ULONG peer = 0;
    // The server's process, unless that is this one: then the other end is the client.
    if (!GetNamedPipeServerProcessId(pipe, &peer))
        return false;
    if (peer == GetCurrentProcessId() && !GetNamedPipeClientProcessId(pipe, &peer))
        return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, peer);
    if (!process)
        return false;
    const bool same = !user.isEmpty() && ProcessUser(process) == user;
    CloseHandle(process);
    return same;
}

QString PreparePrivateFolder(const QString& path, const QString& /*user*/) {
    // The temporary folder is the user's own profile folder, closed to other users already.
    if (!QDir().mkpath(path))
        return QStringLiteral("cannot be made");
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink() || info.isJunction())
        return QStringLiteral("is not a folder");
    return {};
}

namespace {

ProgramEndWatch* ConsoleWatch = nullptr;

// Runs on a thread of the system's own; the process ends when it returns (at once for the close, the
// log-off and the shutdown), so it waits until the window thread has acted.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        if (ProgramEndWatch* watch = ConsoleWatch)
            QMetaObject::invokeMethod(
                watch, [watch] { watch->Ended(ProgramEndWatch::Cause::Signal, 0); },
                Qt::BlockingQueuedConnection);
        return TRUE;
    default:
        return FALSE;
    }
}

// The end of the desktop session reaches the windows as WM_ENDSESSION; the process ends when the
// message has been handled.
class SessionEndFilter : public QAbstractNativeEventFilter {
public:
    explicit SessionEndFilter(ProgramEndWatch& watch) : watch_(watch) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "windows_generic_MSG") {
            const MSG* msg = static_cast<const MSG*>(message);
            if (msg->message == WM_ENDSESSION && msg->wParam)
                watch_.Ended(ProgramEndWatch::Cause::Signal, 0);
        }
        return false;
    }

private:
    ProgramEndWatch& watch_;
};

class EndEvents : public QObject {
public:
    explicit EndEvents(ProgramEndWatch& watch) : filter_(watch) {
        ConsoleWatch = &watch;
        SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installNativeEventFilter(&filter_);
    }
    ~EndEvents() override {
        SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
        ConsoleWatch = nullptr;
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(&filter_);
    }

private:
    SessionEndFilter filter_;
};

} // namespace

std::unique_ptr<QObject> WatchEndSignals(ProgramEndWatch& watch) {
    return std::make_unique<EndEvents>(watch);
}

QString SimulatedBankProgram(const QString&) {
    return {};
}

} // namespace halvex
