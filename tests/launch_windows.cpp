// kestrum_launch: starts kestrum inside the pseudo console that the
// Windows side of the harness made, so that each stream of a run on a
// console can be judged on its own. A program started in a pseudo console
// gets it for every stream; this one hands kestrum the console for a
// stream whose KESTRUM_LAUNCH_OUT or _ERR says "console", and otherwise
// the handle it inherited, by its number; its standard input is the
// console, as at a console. KESTRUM_LAUNCH_APP and _LINE are the program
// and its command line; KESTRUM_LAUNCH_MODE the console's output mode for
// it, as SetConsoleMode takes it. Once kestrum has ended, the launcher
// writes KESTRUM_LAUNCH_END to the console, which tells the harness that
// the console has drawn the whole run. Its status is kestrum's.
#include "child.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace {

std::wstring setting(const wchar_t *name)
{
    wchar_t value[32768];
    const DWORD n = GetEnvironmentVariableW(name, value, sizeof value / sizeof *value);
    return n > 0 && n < sizeof value / sizeof *value ? std::wstring(value, n) : std::wstring();
}

SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// The console's input or output, CONIN$ or CONOUT$.
HANDLE console(const wchar_t *device)
{
    return CreateFileW(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inheritable, OPEN_EXISTING, 0, nullptr);
}

HANDLE stream(const wchar_t *name)
{
    const std::wstring value = setting(name);
    if (value == L"console")
        return console(L"CONOUT$");
    return reinterpret_cast<HANDLE>(
        static_cast<std::uintptr_t>(std::wcstoull(value.c_str(), nullptr, 10)));
}

} // namespace

int wmain()
{
    std::wstring app = setting(L"KESTRUM_LAUNCH_APP");
    std::wstring line = setting(L"KESTRUM_LAUNCH_LINE");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = console(L"CONIN$");
    si.hStdOutput = stream(L"KESTRUM_LAUNCH_OUT");
    si.hStdError = stream(L"KESTRUM_LAUNCH_ERR");
    const HANDLE output = console(L"CONOUT$");
    SetConsoleMode(output, static_cast<DWORD>(
                               std::wcstoul(setting(L"KESTRUM_LAUNCH_MODE").c_str(), nullptr, 10)));
    PROCESS_INFORMATION pi{};
    DWORD code = CANNOT_REACH_BINARY;
    if (CreateProcessW(app.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                       &pi) != 0) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &code);
    }
    const std::wstring end = setting(L"KESTRUM_LAUNCH_END");
    DWORD written = 0;
    WriteConsoleW(output, end.c_str(), static_cast<DWORD>(end.size()), &written, nullptr);
    return static_cast<int>(code);
}
