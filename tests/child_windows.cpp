// The Windows side of running the tool: kestrum.exe started as a Windows
// program starts another, with CreateProcessW, a UTF-16 command line and
// the standard handles that Windows hands over: pipes, files, a NULL
// handle, a pipe with no reader, and a pseudo console.
#include "child.h"

#include "files.h"
#include "kestrum_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

namespace {

// The folder of this test program, its separator at the end: this build's
// kestrum.exe is named from it (KESTRUM_BIN), wherever the tree was built
// or copied, and the launcher is in it.
std::wstring own_folder()
{
    wchar_t self[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, self, sizeof self / sizeof *self);
    std::wstring folder(self, n);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder;
}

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

// What the launcher writes to the console once kestrum has ended: the
// console has drawn the whole run when this has come through.
const char END_OF_RUN[] = "<end of run>";

// The console's output mode for kestrum. As a console whose owner turned
// off the automatic return (DISABLE_NEWLINE_AUTO_RETURN, with escape
// sequences on), so that a line whose LF has no CR before it leaves the
// next text where the line ended. wine 8 returns the carriage on every LF
// whatever the mode says; there the console processes no control
// character at all, and draws each CR and LF it is sent as it stands, so
// that its text holds every line's end as kestrum wrote it.
DWORD console_mode()
{
    if (under_wine())
        return ENABLE_WRAP_AT_EOL_OUTPUT;
    return ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT |
           ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
}

// The pseudo console's width, wider than the tables' lines but the longest.
constexpr SHORT CONSOLE_WIDTH = 500;

// Back to the start of the console's row: the code points of text since
// its last LF, less the whole rows among them, go.
void return_to_row_start(std::string &text)
{
    const std::size_t from = text.rfind('\n') + 1; // npos + 1 is 0
    std::size_t count = 0;
    for (std::size_t i = from; i < text.size(); ++i)
        count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
    for (std::size_t drop = count % CONSOLE_WIDTH; drop > 0; --drop) {
        while ((static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        text.pop_back();
    }
}

// The text of what a console sent: the console draws with sequences of its
// own (cursor movements, a blank as "move one right", the window's
// title), which are left out, blanks made of the cursor's moves. A CR of
// its own, which no LF follows, starts its row again, which it then draws
// anew: after a line written in pieces, the row it had drawn part of.
std::string screen_text(const std::string &raw)
{
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char ch = raw[i];
        if (ch == '\r' && (i + 1 == raw.size() || raw[i + 1] != '\n')) {
            return_to_row_start(text);
            continue;
        }
        if (ch != '\x1b' || i + 1 >= raw.size()) {
            text += ch;
            continue;
        }
        const char kind = raw[++i];
        if (kind == '[') { // CSI: parameters, then one final byte
            std::size_t end = i + 1;
            while (end < raw.size() && (raw[end] < 0x40 || raw[end] > 0x7E))
                ++end;
            if (end < raw.size() && raw[end] == 'C') {
                const std::string n = raw.substr(i + 1, end - i - 1);
                text.append(n.empty() ? 1 : std::strtoul(n.c_str(), nullptr, 10), ' ');
            }
            i = end;
        } else if (kind == ']') { // OSC: up to BEL or ESC backslash
            while (i + 1 < raw.size() && raw[i + 1] != '\a' && raw[i + 1] != '\x1b')
                ++i;
            i += raw[i + 1] == '\x1b' ? 2 : 1;
        }
    }
    return text;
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

// \\.\pipe\ and name, its # made a number that no other pipe of this
// run of the table, nor of another at once, has.
std::wstring pipe_path(const std::string &name)
{
    static unsigned long long count = 0;
    const unsigned long long own = GetCurrentProcessId() * 1000000ULL + ++count;
    std::string path = "\\\\.\\pipe\\" + name;
    const std::size_t at = path.find('#');
    if (at != std::string::npos)
        path.replace(at, 1, std::to_string(own));
    return utf16(path);
}

Channel open_channel(Sink sink, const std::string &cwd, const char *which, const std::string &pipe)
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
    case Sink::NamedPipe: {
        // The child's end opened at once, so the pipe is connected.
        const std::wstring path = pipe_path(pipe);
        c.read = CreateNamedPipeW(path.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 65536, 0, nullptr);
        if (c.read == INVALID_HANDLE_VALUE) {
            c.read = nullptr;
            break;
        }
        c.child =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING, 0, nullptr);
        break;
    }
    case Sink::File:
        c.file = cwd + "\\.stream-" + which;
        c.child = CreateFileW(utf16(c.file).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
    case Sink::Terminal: // the pseudo console, which the launcher hands on
    case Sink::Closed:   // a NULL handle
    case Sink::Writes:   // none here (sink_missing)
    case Sink::DevFull:
    case Sink::LimitedFile:
    case Sink::AtLimit:
    case Sink::SmallAddressSpace:
    case Sink::SmallData:
    case Sink::TightData:
    case Sink::SmallStack:
    case Sink::FewFiles:
    case Sink::FullNonBlocking:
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

    // Whether what has arrived so far holds text.
    bool holds(const std::string &text) const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return data_.find(text) != std::string::npos;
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
        }
    }

    HANDLE handle_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string data_;
};

// The launcher, beside the test program: it runs inside the pseudo
// console and hands kestrum the console for the Terminal streams and the
// inherited handles for the others (launch_windows.cpp).
std::wstring launcher()
{
    return own_folder() + L"kestrum_launch.exe";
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
    std::wstring line = L"\"" + utf16(l.argv0 != nullptr ? l.argv0 : bin) + L"\"";
    for (const std::string &arg : l.args)
        append_argument(line, utf16(arg));

    const Channel to_out = open_channel(l.out, cwd, "out", l.pipe);
    const Channel to_err = open_channel(l.err, cwd, "err", l.pipe);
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
    std::wstring app = utf16(bin);
    DWORD flags = 0;
    if (!terminal) {
        si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        si.StartupInfo.hStdInput = null_in;
        si.StartupInfo.hStdOutput = to_out.child;
        si.StartupInfo.hStdError = to_err.child;
    } else {
        // A pseudo console wide enough that no line wraps, its output read
        // as the UTF-8 text and sequences it draws with.
        CreatePipe(&console_in, &console_write, nullptr, 0);
        CreatePipe(&console_read, &console_out, nullptr, 0);
        const auto create = kernel32<CreatePseudoConsoleFn>("CreatePseudoConsole");
        if (create == nullptr ||
            create(COORD{CONSOLE_WIDTH, 24}, console_in, console_out, 0, &console) != S_OK)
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
        SetEnvironmentVariableW(L"KESTRUM_LAUNCH_OUT", handle_setting(l.out, to_out).c_str());
        SetEnvironmentVariableW(L"KESTRUM_LAUNCH_ERR", handle_setting(l.err, to_err).c_str());
        SetEnvironmentVariableW(L"KESTRUM_LAUNCH_MODE", std::to_wstring(console_mode()).c_str());
        SetEnvironmentVariableW(L"KESTRUM_LAUNCH_END", utf16(END_OF_RUN).c_str());
        app = launcher();
        line = L"\"" + app + L"\"";
    }
    Result run;
    const BOOL started = CreateProcessW(app.c_str(), line.data(), nullptr, nullptr, TRUE, flags,
                                        nullptr, utf16(cwd).c_str(), &si.StartupInfo, &pi);
    const DWORD start_error = GetLastError();
    for (const wchar_t *name :
         {L"KESTRUM_LAUNCH_APP", L"KESTRUM_LAUNCH_LINE", L"KESTRUM_LAUNCH_OUT",
          L"KESTRUM_LAUNCH_ERR", L"KESTRUM_LAUNCH_MODE", L"KESTRUM_LAUNCH_END"})
        SetEnvironmentVariableW(name, nullptr);
    // The child has its copies: the parent's write ends go, so that each
    // pipe ends when the child does.
    for (HANDLE h : {to_out.child, to_err.child, null_in, console_out})
        if (h != nullptr)
            CloseHandle(h);
    Reader out_reader(to_out.read);
    Reader err_reader(to_err.read);
    Reader console_reader(console_read);
    if (started == 0) {
        std::fprintf(stderr, "cannot start %ls: error %lu\n", app.c_str(), start_error);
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
    // The console draws what it was sent a moment after: read until it has
    // drawn the launcher's last words, then close it, which ends its pipe.
    if (console != nullptr) {
        const auto ended = std::chrono::steady_clock::now();
        while (!console_reader.holds(END_OF_RUN) &&
               std::chrono::steady_clock::now() < ended + std::chrono::seconds(10))
            Sleep(10);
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
    for (const Channel *c : {&to_out, &to_err}) {
        if (c->file.empty())
            continue;
        read_file(c->file, c == &to_out ? run.out : run.err);
        DeleteFileW(utf16(c->file).c_str());
    }
    run.terminal = screen_text(raw.substr(0, raw.find(END_OF_RUN)));
    return run;
}

std::string sink_missing(Sink sink)
{
    switch (sink) {
    case Sink::Writes:
        return "Windows has no SOCK_SEQPACKET socket";
    case Sink::DevFull:
        return "Windows has no /dev/full";
    case Sink::LimitedFile:
    case Sink::AtLimit:
        return "Windows sets no file size limit on a process";
    case Sink::SmallAddressSpace:
    case Sink::SmallData:
    case Sink::TightData:
    case Sink::SmallStack:
    case Sink::FewFiles:
        return "Windows sets no such limit on a process";
    case Sink::FullNonBlocking:
        return "Windows hands a process no non-blocking pipe";
    case Sink::Capture:
    case Sink::Terminal:
    case Sink::File:
    case Sink::Closed:
    case Sink::NoReader:
    case Sink::NamedPipe:
        break;
    }
    return "";
}

const bool WINDOWS = true;

std::string this_builds_kestrum()
{
    const std::wstring folder = own_folder();
    std::string utf8(4 * folder.size() + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), static_cast<int>(folder.size()),
                                      utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(std::max(n, 0)));
    return utf8 + KESTRUM_BIN;
}

bool under_wine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
