#include "platform/print.h"

#include "platform/windows_limits.h"
#include "text/shown.h"
#include "text/utf16.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <iterator>

#include <io.h>
#include <windows.h>
#include <winternl.h>

namespace {

// The longest name, a path of a whole command line: three UTF-8 bytes at
// most a unit, and on a terminal eight (<U+202E> for one unit; a pair
// escaped, <U+E0067>, is nine for two).
char utf8[UTF8_MAX + 1];
char shown[CODE_POINTS_GROWTH * WINDOWS_TEXT_MAX + 1];
// The line: the name and the words around it, each LF of the words a CR LF.
char line[sizeof shown + 256];
// The line for a console, as UTF-16: never more units than bytes.
wchar_t wide[sizeof line];

// A console before Windows 8 fails a WriteConsoleW of more than about
// 26,000 characters, which the 64 KB it shares with the process must hold;
// a longer line goes in pieces of this many units.
constexpr std::size_t CONSOLE_PIECE = 8192;

HANDLE handle_of(int stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(stream));
}

// A console (GetConsoleMode succeeds; _isatty is also true for NUL).
bool is_console(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetConsoleMode(handle, &mode) != 0;
}

// Skips word at at, if it is there.
bool skip(const wchar_t *&at, const wchar_t *end, const wchar_t *word)
{
    const wchar_t *p = at;
    for (; *word != L'\0'; ++word, ++p)
        if (p == end || *p != *word)
            return false;
    at = p;
    return true;
}

// Skips one or more of the characters in set.
bool skip_run(const wchar_t *&at, const wchar_t *end, const wchar_t *set)
{
    const wchar_t *p = at;
    while (p != end && *p != L'\0' && std::wcschr(set, *p) != nullptr)
        ++p;
    const bool any = p != at;
    at = p;
    return any;
}

// \msys-KEY-ptyN-to-master, or \cygwin-..., where KEY is the hex of the
// installation: the pipe through which a pseudo-terminal of MSYS2 or
// Cygwin, mintty's, takes a program's output. Cygwin 3.3 and later give a
// program that is not theirs the one named ...-to-master-nat.
bool is_pty_output(const wchar_t *name, std::size_t n)
{
    const wchar_t *at = name;
    const wchar_t *end = name + n;
    return (skip(at, end, L"\\msys-") || skip(at, end, L"\\cygwin-")) &&
           skip_run(at, end, L"0123456789abcdefABCDEF") && skip(at, end, L"-pty") &&
           skip_run(at, end, L"0123456789") && skip(at, end, L"-to-master") &&
           (at == end || (skip(at, end, L"-nat") && at == end));
}

// A pseudo-terminal of MSYS2 or Cygwin: under mintty, a native program's
// stream is a named pipe, on which GetConsoleMode fails. Its name comes
// from NtQueryInformationFile, which every Windows NT has (kernel32's
// GetFileInformationByHandleEx, which asks it the same, is Vista's).
bool is_pty(HANDLE handle)
{
    if (GetFileType(handle) != FILE_TYPE_PIPE)
        return false;
    const auto query = reinterpret_cast<decltype(&NtQueryInformationFile)>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
    if (query == nullptr)
        return false;
    // FILE_NAME_INFORMATION with room for a pty's name: a longer one fails.
    struct {
        ULONG bytes;
        wchar_t name[64];
    } info{};
    IO_STATUS_BLOCK status{};
    if (query(handle, &status, &info, sizeof info, FileNameInformation) != 0)
        return false;
    return is_pty_output(info.name, info.bytes / sizeof(wchar_t));
}

bool is_terminal(HANDLE handle)
{
    return is_console(handle) || is_pty(handle);
}

} // namespace

const char *shown_name(int stream, const PathChar *path)
{
    // A lone surrogate, kept as itself, is not well-formed UTF-8, so the
    // name is not plain: only a name that is not asks what the stream is.
    utf8_of_utf16(path, utf8, sizeof utf8, LoneSurrogates::Kept);
    if (plain(utf8, EscapeForm::CodePoints))
        return utf8;
    if (!is_terminal(handle_of(stream))) {
        utf8_of_utf16(path, utf8, sizeof utf8, LoneSurrogates::Replaced);
        return utf8;
    }
    show_escaped(utf8, shown, sizeof shown, EscapeForm::CodePoints);
    return shown;
}

void print_line(int stream, const char *format, ...)
{
    const HANDLE handle = handle_of(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    // A CR before each LF of the format, the tool's own, as a text-mode
    // stream writes it (a console whose owner turned off the automatic
    // return needs it), and none in the name, whose bytes a pipe or a file
    // gets as they are. Every format fits; one that did not would go as it
    // is.
    char with_returns[256];
    std::size_t f = 0;
    const char *c = format;
    for (; *c != '\0' && f + 2 < sizeof with_returns; ++c) {
        if (*c == '\n')
            with_returns[f++] = '\r';
        with_returns[f++] = *c;
    }
    with_returns[f] = '\0';
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(line, sizeof line, *c == '\0' ? with_returns : format, arguments);
    va_end(arguments);
    if (n <= 0)
        return;
    // The buffers hold the line of the longest command line, so every line
    // is written whole, as on POSIX; were one longer, its end would be cut.
    const std::size_t length =
        static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1;
    DWORD written = 0;
    // One WriteFile: the C runtime's text mode would send the line in
    // pieces of about a kilobyte.
    if (!is_console(handle)) {
        WriteFile(handle, line, static_cast<DWORD>(length), &written, nullptr);
        return;
    }
    // A console decodes bytes in its own code page, whatever the process's:
    // it is sent UTF-16, in one write where the line fits in one.
    const int units = MultiByteToWideChar(CP_UTF8, 0, line, static_cast<int>(length), wide,
                                          static_cast<int>(std::size(wide)));
    const wchar_t *at = wide;
    for (std::size_t left = units > 0 ? static_cast<std::size_t>(units) : 0; left > 0;) {
        const std::size_t piece = utf16_piece(at, left, CONSOLE_PIECE);
        if (WriteConsoleW(handle, at, static_cast<DWORD>(piece), &written, nullptr) == 0)
            return;
        at += piece;
        left -= piece;
    }
}
