// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for mapi32.dll that sends nothing: it appends every call it gets to the file named by
// HALVEX_MAPI_RECORD, one field a line, and refuses a recipient whose address starts with "refuse"
// (MAPI_E_UNKNOWN_RECIPIENT), so the tests see what the mail program would have been given. A call for
// an address that starts with "hold" is recorded at once but returns (with MAPI_E_FAILURE) only when the
// test sets the event HalvexMapiDoubleRelease: a mail program that keeps its caller waiting.
//
// Built twice: mapi32.dll with MAPISendMailW and MAPISendMail, and mapi32-ansi.dll (MAPI_DOUBLE_ANSI_ONLY)
// with MAPISendMail alone, like an old mail program's.
//
// Record of a call:
//   call W|A flags=<n> ui=<n> thread=<id>
//   to <class> <name>
//   address <address>
//   subject <subject>
//   body <body>
//   end
// Texts are escaped (\\ \r \n); W calls are written in UTF-8, A calls as the bytes they came in.
#include <windows.h>

#include <mapi.h>

#include <string>

namespace {

struct RecipW {
    ULONG ulReserved;
    ULONG ulRecipClass;
    PWSTR lpszName;
    PWSTR lpszAddress;
    ULONG ulEIDSize;
    PVOID lpEntryID;
};

struct MessageW {
    ULONG ulReserved;
    PWSTR lpszSubject;
    PWSTR lpszNoteText;
    PWSTR lpszMessageType;
    PWSTR lpszDateReceived;
    PWSTR lpszConversationID;
    FLAGS flFlags;
    RecipW* lpOriginator;
    ULONG nRecipCount;
    RecipW* lpRecips;
    ULONG nFileCount;
    void* lpFiles;
};

CRITICAL_SECTION lock;

#ifndef MAPI_DOUBLE_ANSI_ONLY
std::string Utf8(const wchar_t* text) {
    if (!text)
        return "(null)";
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}
#endif

std::string Bytes(const char* text) {
    return text ? std::string(text) : std::string("(null)");
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void Append(const std::string& record) {
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(L"HALVEX_MAPI_RECORD", path, MAX_PATH) == 0)
        return;
    EnterCriticalSection(&lock);
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, record.data(), DWORD(record.size()), &written, nullptr);
        CloseHandle(file);
    }
    LeaveCriticalSection(&lock);
}

std::string CallLine(char kind, FLAGS flags, ULONG_PTR ui) {
    return std::string("call ") + kind + " flags=" + std::to_string(flags) + " ui=" + std::to_string(ui) +
           " thread=" + std::to_string(GetCurrentThreadId()) + "\n";
}

template <typename Recip>
std::string RecipientLines(const Recip& r, const std::string& name, const std::string& address) {
    return "to " + std::to_string(r.ulRecipClass) + " " + Escaped(name) + "\naddress " + Escaped(address) +
           "\n";
}

ULONG Answer(const std::string& address) {
    if (address.rfind("SMTP:hold", 0) == 0) {
        if (const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, L"HalvexMapiDoubleRelease")) {
            WaitForSingleObject(release, 120000);
            CloseHandle(release);
        }
        return MAPI_E_FAILURE;
    }
    return address.rfind("SMTP:refuse", 0) == 0 ? MAPI_E_UNKNOWN_RECIPIENT : SUCCESS_SUCCESS;
}

} // namespace

extern "C" {

// Lets a test tell this module from the system's own mapi32.dll.
__declspec(dllexport) int WINAPI HalvexMapiDouble() {
    return 1;
}

#ifndef MAPI_DOUBLE_ANSI_ONLY
__declspec(dllexport) ULONG WINAPI
    MAPISendMailW(LHANDLE, ULONG_PTR ui, MessageW* message, FLAGS flags, ULONG) {
    if (!message)
        return MAPI_E_FAILURE;
    std::string record = CallLine('W', flags, ui);
    std::string first;
    for (ULONG i = 0; i < message->nRecipCount; ++i) {
        const std::string address = Utf8(message->lpRecips[i].lpszAddress);
        record += RecipientLines(message->lpRecips[i], Utf8(message->lpRecips[i].lpszName), address);
        if (i == 0)
            first = address;
    }
    record += "subject " + Escaped(Utf8(message->lpszSubject)) + "\n";
    record += "body " + Escaped(Utf8(message->lpszNoteText)) + "\nend\n";
    Append(record);
    return message->nRecipCount == 0 ? MAPI_E_FAILURE : Answer(first);
}
#endif

__declspec(dllexport) ULONG WINAPI
    MAPISendMail(LHANDLE, ULONG_PTR ui, lpMapiMessage message, FLAGS flags, ULONG) {
    if (!message)
        return MAPI_E_FAILURE;
    std::string record = CallLine('A', flags, ui);
    std::string first;
    for (ULONG i = 0; i < message->nRecipCount; ++i) {
        const std::string address = Bytes(message->lpRecips[i].lpszAddress);
        record += RecipientLines(message->lpRecips[i], Bytes(message->lpRecips[i].lpszName), address);
        if (i == 0)
            first = address;
    }
    record += "subject " + Escaped(Bytes(message->lpszSubject)) + "\n";
    record += "body " + Escaped(Bytes(message->lpszNoteText)) + "\nend\n";
    Append(record);
    return message->nRecipCount == 0 ? MAPI_E_FAILURE : Answer(first);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        InitializeCriticalSection(&lock);
    else if (reason == DLL_PROCESS_DETACH)
        DeleteCriticalSection(&lock);
    return TRUE;
}

} // extern "C"
