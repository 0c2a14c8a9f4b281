// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporting/MapiMailService.h"

#include "support/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

#include <mapi.h>
#include <objbase.h>

Q_DECLARE_LOGGING_CATEGORY(lcReporting)

namespace halvex {

namespace {

// The wide-character Simple MAPI of mapi32.dll. The system headers here declare only the ANSI
// functions, so the wide structures are declared here, field for field as mapi32.dll takes them.
struct MapiRecipDescW {
    ULONG ulReserved;
    ULONG ulRecipClass;
    PWSTR lpszName;
    PWSTR lpszAddress;
    ULONG ulEIDSize;
    PVOID lpEntryID;
};

struct MapiFileDescW {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;
    PWSTR lpszPathName;
    PWSTR lpszFileName;
    PVOID lpFileType;
};

struct MapiMessageW {
    ULONG ulReserved;
    PWSTR lpszSubject;
    PWSTR lpszNoteText;
    PWSTR lpszMessageType;
    PWSTR lpszDateReceived;
    PWSTR lpszConversationID;
    FLAGS flFlags;
    MapiRecipDescW* lpOriginator;
    ULONG nRecipCount;
    MapiRecipDescW* lpRecips;
    ULONG nFileCount;
    MapiFileDescW* lpFiles;
};

using SendMailW = ULONG(WINAPI*)(LHANDLE session, ULONG_PTR uiParam, MapiMessageW* message, FLAGS flags,
                                 ULONG reserved);
using SendMailA = ULONG(WINAPI*)(LHANDLE session, ULONG_PTR uiParam, MapiMessage* message, FLAGS flags,
                                 ULONG reserved);

// No MAPI_DIALOG and no MAPI_LOGON_UI: the message is sent as it is, without asking the operator.
constexpr FLAGS SendFlags = 0;

QString Tr(const char* text) {
    return QCoreApplication::translate("halvex::MapiMailService", text);
}

// A message's texts, kept alive for the length of the call.
struct WideMessage {
    std::wstring name, address, subject, body;
    MapiRecipDescW recipient{};
    MapiMessageW message{};

    explicit WideMessage(const MailMessage& m)
        : name(m.to.toStdWString()), address(L"SMTP:" + name), subject(m.subject.toStdWString()),
          body(m.body.toStdWString()) {
        recipient.ulRecipClass = MAPI_TO;
        recipient.lpszName = name.data();
        recipient.lpszAddress = address.data();
        message.lpszSubject = subject.data();
        message.lpszNoteText = body.data();
        message.nRecipCount = 1;
        message.lpRecips = &recipient;
    }
};

struct NarrowMessage {
    QByteArray name, address, subject, body;
    MapiRecipDesc recipient{};
    MapiMessage message{};

    explicit NarrowMessage(const MailMessage& m)
        : name(EncodeWindows1252(m.to)), address("SMTP:" + name), subject(EncodeWindows1252(m.subject)),
          body(EncodeWindows1252(m.body)) {
        recipient.ulRecipClass = MAPI_TO;
        recipient.lpszName = name.data();
        recipient.lpszAddress = address.data();
        message.lpszSubject = subject.data();
        message.lpszNoteText = body.data();
        message.nRecipCount = 1;
        message.lpRecips = &recipient;
    }
};

} // namespace

// The thread that makes the calls. It outlives the service when the service ends during a call that
// does not return: the thread then ends on its own once it does.
struct MapiMailService::Worker {
    struct Job {
        MailMessage message;
        quint64 ticket = 0;
    };

    QString library;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stop = false;
    bool inCall = false;
    MapiMailService* owner = nullptr; // null once the service has ended
    std::thread thread;

    bool loaded = false;
    HMODULE module = nullptr;
    SendMailW sendW = nullptr;
    SendMailA sendA = nullptr;
    QString loadProblem;

    void Run() {
        // Mail programs may use COM behind Simple MAPI; it wants the thread's apartment set up first.
        const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            if (stop)
                break;
            const Job job = jobs.front();
            jobs.pop_front();
            inCall = true;
            lock.unlock();
            QString why;
            const bool ok = Send(job.message, why);
            lock.lock();
            inCall = false;
            if (owner) {
                MapiMailService* service = owner;
                QMetaObject::invokeMethod(
                    service, [service, ticket = job.ticket, ok, why] { service->delivered(ticket, ok, why); },
                    Qt::QueuedConnection);
            }
        }
        lock.unlock();
        if (module)
            ::FreeLibrary(module);
        if (SUCCEEDED(com))
            ::CoUninitialize();
    }

    // The mail program's Simple MAPI is loaded for the first message, not at every start of Halvex.
    void Load() {
        loaded = true;
        module = ::LoadLibraryW(QDir::toNativeSeparators(library).toStdWString().c_str());
        if (!module) {
            loadProblem = Tr("no mail program is set up for Simple MAPI (%1 could not be loaded: %2)")
                              .arg(library, qt_error_string(int(::GetLastError())));
            return;
        }
        sendW =
            reinterpret_cast<SendMailW>(reinterpret_cast<void*>(::GetProcAddress(module, "MAPISendMailW")));
        if (!sendW)
            sendA = reinterpret_cast<SendMailA>(
                reinterpret_cast<void*>(::GetProcAddress(module, "MAPISendMail")));
        if (!sendW && !sendA)
            loadProblem = Tr("%1 offers no MAPISendMail").arg(library);
    }

    bool Send(const MailMessage& m, QString& why) {
        if (!loaded)
            Load();
        if (!loadProblem.isEmpty()) {
            why = loadProblem;
            return false;
        }
        ULONG code = 0;
        if (sendW) {
            WideMessage wide(m);
            code = sendW(0, 0, &wide.message, SendFlags, 0);
        } else {
            NarrowMessage narrow(m);
            code = sendA(0, 0, &narrow.message, SendFlags, 0);
        }
        if (code == SUCCESS_SUCCESS)
            return true;
        why = Tr("the mail program refused the message (MAPI error %1)").arg(code);
        return false;
    }
};

MapiMailService::MapiMailService(QString library, QObject* parent)
    : QObject(parent), worker_(std::make_shared<Worker>()) {
    worker_->library = std::move(library);
    worker_->owner = this;
    worker_->thread = std::thread([worker = worker_] { worker->Run(); });
}

MapiMailService::~MapiMailService() {
    bool inCall = false;
    {
        const std::lock_guard lock(worker_->mutex);
        worker_->owner = nullptr;
        worker_->stop = true;
        worker_->jobs.clear();
        inCall = worker_->inCall;
    }
    worker_->wake.notify_all();
    // A mail program that never answers must not keep the program from ending.
    if (inCall) {
        qCWarning(lcReporting) << "Halvex ends while the mail program is still busy with a message";
        worker_->thread.detach();
    } else {
        worker_->thread.join();
    }
}

std::vector<MailMessage> MapiMailService::abandon() {
    std::vector<MailMessage> left = TakeUnsent();
    {
        const std::lock_guard lock(worker_->mutex);
        worker_->jobs.clear();
    }
    busy_ = false;
    return left;
}

void MapiMailService::startNext() {
    if (!TakeNext()) {
        emit idle();
        return;
    }
    const quint64 ticket = ++ticket_;

    if (!IsSafeMailMessage(current_)) {
        QTimer::singleShot(0, this, [this, ticket] {
            delivered(ticket, false, tr("the address holds a line break or a blank"));
        });
        return;
    }
    {
        const std::lock_guard lock(worker_->mutex);
        worker_->jobs.push_back({current_, ticket});
    }
    worker_->wake.notify_one();
}

void MapiMailService::delivered(quint64 ticket, bool ok, const QString& why) {
    if (busy_ && ticket == ticket_)
        finish(ok, why);
}

void MapiMailService::finish(bool ok, const QString& why) {
    tried(current_, ok, why, queue_.empty() ? std::nullopt : std::optional<int>(queue_.front().report));
    busy_ = false;
    QTimer::singleShot(0, this, [this] {
        if (!busy_)
            startNext();
    });
}

} // namespace halvex
