#include "platform/print.h"

#include "platform/windows_limits.h"
#include "text/shown.h"
#include "text/utf16.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>

#include <io.h>
#include <windows.h>

namespace {

// The longest name, a path of a whole command line, in UTF-8: three bytes
// at most for each UTF-16 unit. On a console it shows as eight bytes at
// most for each unit: a unit escaped alone is <U+XXXX>, eight (<U+202E>,
// <U+003C>, <U+D800>), a pair escaped is at most ten for its two units
// (<U+E0067>, nine), and a unit that stands is its three bytes at most.
char utf8[UTF8_MAX + 1];
char shown[CODE_POINTS_GROWTH * WINDOWS_TEXT_MAX + 1];
// The line, with the words around the name. Unescaped, each unit is three
// bytes at most, so the line still fits with a CR before each LF.
char line[sizeof shown + 256];
// The same line for a console, as UTF-16: never more units than bytes. Its
// only line feeds are the tool's own, two at most, since a path that holds
// one is escaped there; each gains a CR.
wchar_t wide[sizeof line + 2];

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

const char *shown_name(int stream, const PathChar *path)
{
    // A lone surrogate, kept as itself, is not well-formed UTF-8, so the
    // name is not plain: whether the stream is a console is asked, as on
    // POSIX, only of the rare name that is not.
    utf8_of_utf16(path, utf8, sizeof utf8, LoneSurrogates::Kept);
    if (plain(utf8, EscapeForm::CodePoints))
        return utf8;
    if (!is_console(handle_of(stream))) {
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
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof line)
        return;
    DWORD written = 0;
    // One WriteFile or one WriteConsoleW for the whole line: the C
    // runtime's text mode would send it in pieces of about a kilobyte, and
    // a console sent UTF-8 in pieces would show a split sequence as U+FFFD.
    if (!is_console(handle)) {
        const std::size_t total = add_returns(line, static_cast<std::size_t>(n), sizeof line);
        WriteFile(handle, line, static_cast<DWORD>(total), &written, nullptr);
        return;
    }
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, line, n, wide, static_cast<int>(std::size(wide)));
    const std::size_t total = add_returns(wide, static_cast<std::size_t>(units), std::size(wide));
    WriteConsoleW(handle, wide, static_cast<DWORD>(total), &written, nullptr);
}
