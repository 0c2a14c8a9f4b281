// SPDX-License-Identifier: GPL-3.0-or-later
#include "Console.h"

#include <windows.h>

#include <cstdio>

namespace halvex {

namespace {

// Whether the handle leads somewhere: a file or pipe the caller redirected it to, or a console.
bool Leads(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

void UseParentConsole() {
    // Output redirected by the caller (halvex --version > file) already has its way out.
    const bool out = Leads(STD_OUTPUT_HANDLE);
    const bool err = Leads(STD_ERROR_HANDLE);
    if (out && err)
        return;
    // Started from Explorer or a shortcut there is no parent console, and nothing to show the answer in.
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // The C runtime set its streams up before there was a console; reopen the ones that lead nowhere.
    FILE* stream = nullptr;
    if (!out)
        (void)freopen_s(&stream, "CONOUT$", "w", stdout);
    if (!err)
        (void)freopen_s(&stream, "CONOUT$", "w", stderr);
}

} // namespace halvex
