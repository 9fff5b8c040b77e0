// The Windows side of the harness: kestrum.exe started as a Windows program
// starts another, with CreateProcessW, a UTF-16 command line and the
// standard handles that Windows hands over: pipes, files, NUL, a NULL
// handle, a pipe with no reader, and a pseudo console.
#include "child.h"

#include "fixtures.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

namespace {

// The pseudo console, of Windows 10 1809 and later: MinGW declares it only
// for a program that needs Windows 10 to start, so it is looked up when a
// case needs it, and a table on an older Windows still runs the rest.
using PseudoConsole = void *;
using CreatePseudoConsoleFn = HRESULT(WINAPI *)(COORD, HANDLE, HANDLE, DWORD, PseudoConsole *);
using ClosePseudoConsoleFn = void(WINAPI *)(PseudoConsole);
// ProcThreadAttributeValue(22, FALSE, TRUE, FALSE)
constexpr DWORD_PTR ATTRIBUTE_PSEUDOCONSOLE = 0x00020016;

template <typename Fn> Fn kernel32(const char *name)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): GetProcAddress
    return reinterpret_cast<Fn>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

std::wstring wide(const std::string &utf8)
{
    std::wstring w(utf8.size() + 1, L'\0');
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), static_cast<int>(w.size()));
    w.resize(n > 0 ? static_cast<std::size_t>(n) - 1 : 0);
    return w;
}

// One argument as the C runtime's parser reads it back: in quotes if it is
// empty or holds a blank, a tab or a quote; a quote escaped by a
// backslash, and the backslashes before a quote or the closing quote
// doubled. Other backslashes, &, ^ and the like stand as they are.
void append_argument(std::wstring &line, const std::wstring &arg)
{
    line += L' ';
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t ch : arg) {
        if (ch == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(ch == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += ch;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

// The parent's side of one stream: the handle the child gets, the end the
// parent reads, and a File sink's name.
struct Channel {
    HANDLE child = nullptr;
    HANDLE read = nullptr;
    std::string file;
};

SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

Channel open_channel(Sink sink, const std::string &cwd, const char *which)
{
    Channel c;
    switch (sink) {
    case Sink::Capture:
    case Sink::NoReader:
        if (CreatePipe(&c.read, &c.child, &inheritable, 0) == 0)
            break;
        SetHandleInformation(c.read, HANDLE_FLAG_INHERIT, 0);
        if (sink == Sink::NoReader) { // the reader is gone before the child starts
            CloseHandle(c.read);
            c.read = nullptr;
        }
        break;
    case Sink::File:
        c.file = cwd + "\\.stream-" + which;
        c.child = CreateFileW(wide(c.file).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
    case Sink::Null:
        c.child = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inheritable, OPEN_EXISTING, 0, nullptr);
        break;
    case Sink::Terminal: // the pseudo console, which the launcher hands on
    case Sink::Closed:   // a NULL handle
        break;
    }
    if (c.child == INVALID_HANDLE_VALUE)
        c.child = nullptr;
    return c;
}

// Reads a handle to its end on a thread of its own, so that neither
// stream, nor the console, can fill up and stall the child.
class Reader {
public:
    explicit Reader(HANDLE h) : handle_(h)
    {
        if (handle_ != nullptr)
            thread_ = std::thread([this] { run(); });
    }
    ~Reader() { finish(); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;
    Reader(Reader &&) = delete;
    Reader &operator=(Reader &&) = delete;

    // Whether nothing has arrived for a while: 300 ms since the last bytes,
    // or, where none came at all, a second since since (a console with
    // nothing to draw may send nothing).
    bool quiet(std::chrono::steady_clock::time_point since) const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (data_.empty())
            return now - since > std::chrono::seconds(1);
        return now - last_ > std::chrono::milliseconds(300);
    }
    std::string finish()
    {
        if (thread_.joinable())
            thread_.join();
        if (handle_ != nullptr)
            CloseHandle(handle_);
        handle_ = nullptr;
        return data_;
    }

private:
    void run()
    {
        char buf[4096];
        DWORD n = 0;
        while (ReadFile(handle_, buf, sizeof buf, &n, nullptr) != 0 && n > 0) {
            const std::lock_guard<std::mutex> lock(mutex_);
            data_.append(buf, n);
            last_ = std::chrono::steady_clock::now();
        }
    }

    HANDLE handle_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string data_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// The launcher, beside the test program: it runs inside the pseudo
// console and hands kestrum the console for the Terminal streams and the
// inherited handles for the others (launch_windows.cpp).
std::wstring launcher()
{
    wchar_t self[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, self, sizeof self / sizeof *self);
    std::wstring path(self, n);
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + L"kestrum_launch.exe";
}

std::wstring handle_setting(Sink sink, const Channel &c)
{
    if (sink == Sink::Terminal)
        return L"console";
    return std::to_wstring(reinterpret_cast<std::uintptr_t>(c.child));
}

} // namespace

Result run_child(const std::string &cwd, const Launch &l)
{
    const std::string bin = l.bin.empty() ? kestrum_bin() : l.bin;
    std::wstring line = L"\"" + wide(l.argv0 != nullptr ? l.argv0 : bin) + L"\"";
    if (l.wide_args.empty()) {
        for (const std::string &arg : l.args)
            append_argument(line, wide(arg));
    }
    for (const std::wstring &arg : l.wide_args)
        append_argument(line, arg);

    const Channel out = open_channel(l.out, cwd, "out");
    const Channel err = open_channel(l.err, cwd, "err");
    const bool terminal = l.out == Sink::Terminal || l.err == Sink::Terminal;
    HANDLE null_in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inheritable, OPEN_EXISTING, 0, nullptr);

    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    PseudoConsole console = nullptr;
    // The console's input stays open to the end: a console whose input
    // has ended goes away.
    HANDLE console_in = nullptr;
    HANDLE console_write = nullptr;
    HANDLE console_out = nullptr;
    HANDLE console_read = nullptr;
    std::vector<char> attributes;
    std::wstring app = wide(bin);
    DWORD flags = 0;
    if (!terminal) {
        si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        si.StartupInfo.hStdInput = null_in;
        si.StartupInfo.hStdOutput = out.child;
        si.StartupInfo.hStdError = err.child;
    } else {
        // A pseudo console wide enough that no line wraps, its output read
        // as the UTF-8 text and sequences it draws with.
        CreatePipe(&console_in, &console_write, nullptr, 0);
        CreatePipe(&console_read, &console_out, nullptr, 0);
        const auto create = kernel32<CreatePseudoConsoleFn>("CreatePseudoConsole");
        if (create == nullptr ||
            create(COORD{500, 24}, console_in, console_out, 0, &console) != S_OK)
            console = nullptr;
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attributes.resize(size);
        si.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
        InitializeProcThreadAttributeList(si.lpAttributeList, 1, 0, &size);
        UpdateProcThreadAttribute(si.lpAttributeList, 0, ATTRIBUTE_PSEUDOCONSOLE, console,
                                  sizeof console, nullptr, nullptr);
        flags = EXTENDED_STARTUPINFO_PRESENT;
        SetEnvironmentVariableW(L"KESTRUM_LAUNCH_APP", app.c_str());
        SetEnvironmentVariableW(L"KESTRUM_LAUNCH_LINE", line.c_str());
        SetEnvironmentVariableW(L"KESTRUM_LAUNCH_OUT", handle_setting(l.out, out).c_str());
        SetEnvironmentVariableW(L"KESTRUM_LAUNCH_ERR", handle_setting(l.err, err).c_str());
        app = launcher();
        line = L"\"" + app + L"\"";
    }
    Result run;
    const BOOL started = CreateProcessW(app.c_str(), line.data(), nullptr, nullptr, TRUE, flags,
                                        nullptr, wide(cwd).c_str(), &si.StartupInfo, &pi);
    for (const wchar_t *name : {L"KESTRUM_LAUNCH_APP", L"KESTRUM_LAUNCH_LINE",
                                L"KESTRUM_LAUNCH_OUT", L"KESTRUM_LAUNCH_ERR"})
        SetEnvironmentVariableW(name, nullptr);
    // The child has its copies: the parent's write ends go, so that each
    // pipe ends when the child does.
    for (HANDLE h : {out.child, err.child, null_in, console_out})
        if (h != nullptr)
            CloseHandle(h);
    Reader out_reader(out.read);
    Reader err_reader(err.read);
    Reader console_reader(console_read);
    if (started == 0) {
        run.status = CANNOT_REACH_BINARY;
    } else {
        if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_TIMEOUT) {
            run.timed_out = true;
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, INFINITE);
        }
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        run.status = static_cast<int>(code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    if (console != nullptr) {
        // The console draws what it was sent a moment after: read until it
        // has drawn and been quiet for a while, then close it, which ends
        // its pipe.
        const auto ended = std::chrono::steady_clock::now();
        while (!console_reader.quiet(ended) &&
               std::chrono::steady_clock::now() < ended + std::chrono::seconds(10))
            Sleep(50);
        kernel32<ClosePseudoConsoleFn>("ClosePseudoConsole")(console);
    }
    for (HANDLE h : {console_in, console_write})
        if (h != nullptr)
            CloseHandle(h);
    if (si.lpAttributeList != nullptr)
        DeleteProcThreadAttributeList(si.lpAttributeList);
    run.out = out_reader.finish();
    run.err = err_reader.finish();
    const std::string raw = console_reader.finish();
    for (const Channel *c : {&out, &err}) {
        if (c->file.empty())
            continue;
        read_file(c->file, c == &out ? run.out : run.err);
        DeleteFileW(wide(c->file).c_str());
    }
    run.out_bytes = run.out;
    run.err_bytes = run.err;
    fold_crlf(run.out);
    fold_crlf(run.err);
    run.terminal = screen_text(raw);
    run.terminal_bytes = raw;
    return run;
}
