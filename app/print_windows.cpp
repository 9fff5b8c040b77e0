#include "print.h"
#include "shown.h"
#include "windows_limits.h"

#include <cstdarg>
#include <cstring>

#include <io.h>
#include <windows.h>

namespace {

// The longest line: a path of a whole command line, every UTF-16 unit of
// it escaped to eight bytes at most (a C1 control, \302\233), and the
// words around it.
char line[8 * COMMAND_LINE_MAX + 256];
// A console line's only line feeds are the tool's own, two at most: a
// path that holds one is escaped there. Each gains a CR.
wchar_t wide[sizeof line + 2];

// The line with its path escaped, into line; returns its length, or -1.
int escaped_line(const PathInLine &path, va_list args, va_list rest)
{
    int used = std::vsnprintf(line, sizeof line, path.head, args);
    if (used < 0)
        return -1;
    show_escaped(path.path, [&used](const char *bytes, std::size_t n) {
        if (used >= 0 && n < sizeof line - static_cast<std::size_t>(used)) {
            std::memcpy(line + used, bytes, n);
            used += static_cast<int>(n);
        } else {
            used = -1;
        }
    });
    if (used < 0)
        return -1;
    const int tail =
        std::vsnprintf(line + used, sizeof line - static_cast<std::size_t>(used), path.tail, rest);
    return tail < 0 ? -1 : used + tail;
}

} // namespace

void print_line(std::FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list rest;
    va_copy(rest, args);
    const PathInLine path = find_path(format, &rest);
    // A console (GetConsoleMode succeeds; _isatty is also true for NUL)
    // gets the whole line in one UTF-16 write, with the path escaped if it
    // could drive the console: split, a UTF-8 sequence would show as
    // U+FFFD. A pipe or a file gets the UTF-8 bytes as they stand.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    const bool console = GetConsoleMode(handle, &mode) != 0;
    const int n = console && !plain(path.path) ? escaped_line(path, args, rest)
                                               : std::vsnprintf(line, sizeof line, format, args);
    va_end(rest);
    va_end(args);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof line)
        return;
    if (!console) {
        std::fwrite(line, 1, static_cast<std::size_t>(n), stream);
        return;
    }

    const int units = MultiByteToWideChar(CP_UTF8, 0, line, n, wide, sizeof line);
    // CR LF, as a text-mode stream would send it: a console whose owner
    // turned off the automatic return would otherwise not go back to the
    // start of the line.
    int total = units;
    for (int i = 0; i < units; ++i)
        total += wide[i] == L'\n' ? 1 : 0;
    if (static_cast<std::size_t>(total) > sizeof wide / sizeof *wide)
        return;
    for (int from = units - 1, to = total - 1; from >= 0; --from) {
        wide[to--] = wide[from];
        if (wide[from] == L'\n')
            wide[to--] = L'\r';
    }
    DWORD written = 0;
    std::fflush(stream);
    WriteConsoleW(handle, wide, static_cast<DWORD>(total), &written, nullptr);
}
