// kestrum_launch: starts kestrum inside the pseudo console that the
// Windows side of the harness made, so that each stream of a run on a
// console can be judged on its own. A program started in a pseudo console
// gets it for every stream; this one hands kestrum the console for a
// stream whose KESTRUM_LAUNCH_OUT or _ERR says "console", and otherwise
// the handle it inherited, by its number; its standard input is the
// console, as at a console. KESTRUM_LAUNCH_APP and _LINE are the program
// and its command line. Its status is kestrum's.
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

HANDLE stream(const wchar_t *name, const wchar_t *device)
{
    const std::wstring value = setting(name);
    if (value == L"console")
        return CreateFileW(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inheritable, OPEN_EXISTING, 0, nullptr);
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
    si.hStdInput =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, OPEN_EXISTING, 0, nullptr);
    si.hStdOutput = stream(L"KESTRUM_LAUNCH_OUT", L"CONOUT$");
    si.hStdError = stream(L"KESTRUM_LAUNCH_ERR", L"CONOUT$");
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(app.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                       &pi) == 0)
        return 124;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    return static_cast<int>(code);
}
