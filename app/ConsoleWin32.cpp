// SPDX-License-Identifier: GPL-3.0-or-later
#include "Console.h"

#include <windows.h>

namespace halvex {

namespace {

DWORD StdHandleOf(AnswerTo stream) {
    return stream == AnswerTo::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode);
}

// Whether the caller sent the stream somewhere of its own: a file, a pipe or the NUL device (halvex --version
// > file). A console, or no handle at all, is not such a place.
bool Redirected(AnswerTo stream) {
    const HANDLE handle = GetStdHandle(StdHandleOf(stream));
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
    case FILE_TYPE_PIPE:
        return true;
    case FILE_TYPE_CHAR:
        return !IsConsole(handle);
    default:
        return false;
    }
}

} // namespace

void UseParentConsole() {
    const bool out = Redirected(AnswerTo::Output);
    const bool err = Redirected(AnswerTo::Error);
    if (out && err)
        return;
    // Started from Explorer or a shortcut there is no parent console, and nothing to show the answer in. A
    // console the program already has (access denied) is used as it is.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return;
    for (const AnswerTo stream : {AnswerTo::Output, AnswerTo::Error}) {
        if (stream == AnswerTo::Output ? out : err)
            continue;
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE)
            SetStdHandle(StdHandleOf(stream), console);
    }
}

void WriteAnswer(AnswerTo stream, const QString& text) {
    const HANDLE handle = GetStdHandle(StdHandleOf(stream));
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (IsConsole(handle)) {
        // The console shows every character as it is, whatever its code page.
        WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.utf16()), static_cast<DWORD>(text.size()),
                      &written, nullptr);
        return;
    }
    // A file or pipe gets the system's code page with CR LF, as Windows programs write text.
    QString lines = text;
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QByteArray bytes = lines.toLocal8Bit();
    WriteFile(handle, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace halvex
