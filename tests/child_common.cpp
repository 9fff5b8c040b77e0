// What the POSIX and Windows sides of the harness share: which kestrum
// runs, and how.
#include "child.h"

#include "kestrum_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The environment's setting, else this build's own.
std::string setting(const char *name, const char *build_default)
{
    const char *v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : build_default;
}

} // namespace

std::string kestrum_bin()
{
    std::string bin = setting("KESTRUM_BIN", KESTRUM_BIN);
#ifdef _WIN32
    // This build's kestrum.exe is named from the test program's folder,
    // which is where it is wherever the tree was built or copied.
    if (std::getenv("KESTRUM_BIN") == nullptr) {
        wchar_t self[MAX_PATH * 4];
        const DWORD n = GetModuleFileNameW(nullptr, self, sizeof self / sizeof *self);
        std::wstring folder(self, n);
        folder.erase(folder.find_last_of(L"\\/") + 1);
        char utf8[sizeof self];
        if (WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), -1, utf8, sizeof utf8, nullptr,
                                nullptr) > 0)
            return utf8 + bin;
    }
#endif
    return bin;
}

std::vector<std::string> kestrum_runner()
{
    std::vector<std::string> words;
    const std::string list = setting("KESTRUM_RUNNER", KESTRUM_RUNNER);
    for (std::size_t from = 0; from < list.size();) {
        const std::size_t end = std::min(list.find(';', from), list.size());
        if (end > from)
            words.push_back(list.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

RunnerKind runner_kind()
{
    const std::string name = setting("KESTRUM_RUNNER_KIND", KESTRUM_RUNNER_KIND);
    if (name == "native")
        return RunnerKind::Native;
    if (name == "qemu")
        return RunnerKind::Qemu;
    if (name == "loader")
        return RunnerKind::Loader;
    std::fprintf(stderr, "KESTRUM_RUNNER_KIND=%s: not native, qemu or loader\n", name.c_str());
    std::exit(2);
}

bool under_wine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
