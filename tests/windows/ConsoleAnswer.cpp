// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program from a console window of its own as a command prompt starts a window program: the
// program is handed no standard handles (or only the file that --out names, as "> FILE" does), so it
// reaches the console only by joining it. Prints what the program wrote in that console window, then
// the program's exit code.
//
//   halvex-console-answer [--out FILE] PROGRAM [ARGUMENT...]
#include <windows.h>

#include <string>

namespace {

void Write(HANDLE to, const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                        nullptr);
    DWORD written = 0;
    WriteFile(to, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The console window's text, its lines with their trailing blanks dropped.
std::wstring ConsoleText() {
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info))
        return L"(no console)\n";
    std::wstring text;
    const SHORT width = info.dwSize.X;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<size_t>(width), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(width), COORD{0, row}, &read);
        line.resize(read);
        line.erase(line.find_last_not_of(L' ') + 1);
        text += line + L"\n";
    }
    CloseHandle(screen);
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    int first = 1;
    const wchar_t* outFile = nullptr;
    if (argc > 2 && std::wstring(argv[1]) == L"--out") {
        outFile = argv[2];
        first = 3;
    }
    if (argc <= first) {
        Write(out, L"usage: halvex-console-answer [--out FILE] PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    std::wstring commandLine;
    for (int i = first; i < argc; ++i)
        commandLine += (i > first ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";

    // A console of this program's own, which the program started next shares as its parent's.
    FreeConsole();
    if (!AllocConsole()) {
        Write(out, L"no console could be made\n");
        return 3;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    if (outFile) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        startup.hStdOutput = CreateFileW(outFile, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        Write(out, L"cannot start " + commandLine + L"\n");
        return 3;
    }
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (startup.hStdOutput)
        CloseHandle(startup.hStdOutput);
    Write(out, ConsoleText() + L"exit code " + std::to_wstring(code) + L"\n");
    return 0;
}
