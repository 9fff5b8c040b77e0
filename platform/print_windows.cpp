#include "platform/print.h"

#include "platform/shown.h"
#include "platform/windows_limits.h"

#include <iterator>

#include <io.h>
#include <windows.h>

namespace {

// The longest line: a path of a whole command line, every UTF-16 unit of
// it escaped to twelve bytes at most (U+202E, one unit, is three UTF-8
// bytes, \342\200\256), and the words around it. Unescaped, each unit is
// three bytes at most, so the line still fits with a CR before each LF.
char line[12 * WINDOWS_TEXT_MAX + 256];
// The same line for a console, as UTF-16: never more units than bytes. Its
// only line feeds are the tool's own, two at most, since a path that holds
// one is escaped there; each gains a CR.
wchar_t wide[sizeof line + 2];

// CR LF for each LF of the n characters of text, which holds size, as a
// text-mode stream would write them: a console whose owner turned off the
// automatic return would otherwise not go back to the start of the line.
// Returns the new length, or 0 where it does not fit.
template <typename Char> std::size_t add_returns(Char *text, std::size_t n, std::size_t size)
{
    std::size_t total = n;
    for (std::size_t i = 0; i < n; ++i)
        total += text[i] == '\n' ? 1 : 0;
    if (total > size)
        return 0;
    for (std::size_t from = n, to = total; from > 0;) {
        text[--to] = text[--from];
        if (text[from] == '\n')
            text[--to] = '\r';
    }
    return total;
}

} // namespace

void print_line(std::FILE *stream, const char *before, const char *path, const char *after)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    // A console (GetConsoleMode succeeds; _isatty is also true for NUL).
    // The path is escaped only there, where it could drive it.
    DWORD mode = 0;
    const bool console = GetConsoleMode(handle, &mode) != 0;
    const std::size_t n =
        compose_line(line, sizeof line, before, path, after, console && !plain(path));
    if (n == 0)
        return;
    std::fflush(stream);
    DWORD written = 0;
    // One WriteFile or one WriteConsoleW for the whole line: the C
    // runtime's text mode would send it in pieces of about a kilobyte, and
    // a console sent UTF-8 in pieces would show a split sequence as U+FFFD.
    if (!console) {
        const std::size_t total = add_returns(line, n, sizeof line);
        WriteFile(handle, line, static_cast<DWORD>(total), &written, nullptr);
        return;
    }
    const int units = MultiByteToWideChar(CP_UTF8, 0, line, static_cast<int>(n), wide,
                                          static_cast<int>(sizeof line));
    const std::size_t total = add_returns(wide, static_cast<std::size_t>(units), std::size(wide));
    WriteConsoleW(handle, wide, static_cast<DWORD>(total), &written, nullptr);
}
