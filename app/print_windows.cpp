#include "print.h"
#include "windows_limits.h"

#include <cstdarg>

#include <io.h>
#include <windows.h>

namespace {

// The longest line: a path of a whole command line, every UTF-16 unit of
// it three UTF-8 bytes at most, and the words around it.
char line[UTF8_MAX + 256];
// Room for a CR before every unit, should each be a line feed.
wchar_t wide[2 * sizeof line];

} // namespace

void print_line(std::FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof line)
        return;

    // A console (GetConsoleMode succeeds; _isatty is also true for NUL)
    // gets the whole line in one UTF-16 write: split, a UTF-8 sequence
    // would show as U+FFFD. A pipe or a file gets the UTF-8 bytes.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) == 0) {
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
    for (int from = units - 1, to = total - 1; from >= 0; --from) {
        wide[to--] = wide[from];
        if (wide[from] == L'\n')
            wide[to--] = L'\r';
    }
    DWORD written = 0;
    std::fflush(stream);
    WriteConsoleW(handle, wide, static_cast<DWORD>(total), &written, nullptr);
}
