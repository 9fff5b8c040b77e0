#include "platform/print.h"
#include "platform/windows_limits.h"
#include "probe/shown.h"

#include <cstring>
#include <iterator>

#include <io.h>
#include <windows.h>

namespace {

// The longest line: a path of a whole command line, every UTF-16 unit of
// it escaped to eight bytes at most (a C1 control, \302\233), and the
// words around it.
char line[8 * WINDOWS_TEXT_MAX + 256];
// A console line's only line feeds are the tool's own, two at most: a
// path that holds one is escaped there. Each gains a CR.
wchar_t wide[sizeof line + 2];

// A console (GetConsoleMode succeeds; _isatty is also true for NUL), or
// nullptr for a pipe, a file or NUL.
HANDLE console_of(std::FILE *stream)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

// printf into line from used on; returns the new length, or -1.
template <typename... Args> int append(int used, const char *format, Args... args)
{
    if (used < 0)
        return -1;
    const int n =
        std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used), format, args...);
    return n < 0 || static_cast<std::size_t>(n) >= sizeof line - static_cast<std::size_t>(used)
               ? -1
               : used + n;
}

// The line with its path escaped, into line; returns its length, or -1.
int escaped_line(const LineFormat &format, const char *path, const int *numbers)
{
    int used =
        print_before([](const char *f, auto... a) { return append(0, f, a...); }, format, numbers);
    show_escaped(path, [&used](const char *bytes, std::size_t n) {
        if (used >= 0 && n < sizeof line - static_cast<std::size_t>(used)) {
            std::memcpy(line + used, bytes, n);
            used += static_cast<int>(n);
        } else {
            used = -1;
        }
    });
    return print_after([used](const char *f, auto... a) { return append(used, f, a...); }, format,
                       numbers);
}

// A console gets the whole line in one UTF-16 write: split, a UTF-8
// sequence would show as U+FFFD. A pipe or a file gets the UTF-8 bytes
// as they stand.
void write_line(std::FILE *stream, HANDLE console, int n)
{
    if (n < 0)
        return;
    if (console == nullptr) {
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
    if (static_cast<std::size_t>(total) > std::size(wide))
        return;
    for (int from = units - 1, to = total - 1; from >= 0; --from) {
        wide[to--] = wide[from];
        if (wide[from] == L'\n')
            wide[to--] = L'\r';
    }
    DWORD written = 0;
    std::fflush(stream);
    WriteConsoleW(console, wide, static_cast<DWORD>(total), &written, nullptr);
}

} // namespace

void print_text(std::FILE *stream, const char *text)
{
    write_line(stream, console_of(stream), append(0, "%s", text));
}

void print_path_line(std::FILE *stream, const LineFormat &format, const char *path,
                     const int *numbers)
{
    // The path is escaped only on a console, where it could drive it.
    const HANDLE console = console_of(stream);
    const int n = console != nullptr && !plain(path)
                      ? escaped_line(format, path, numbers)
                      : print_whole([](const char *f, auto... a) { return append(0, f, a...); },
                                    format, path, numbers);
    write_line(stream, console, n);
}
