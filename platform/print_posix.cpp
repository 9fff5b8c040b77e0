#include "platform/print.h"

#include "text/shown.h"

#include <cstdarg>
#include <cstdio>

#include <unistd.h>

namespace {

// The longest argument a program is handed: Linux takes one of 128 KiB
// (MAX_ARG_STRLEN), macOS all of them in 1 MiB (ARG_MAX). Every byte of it
// may be escaped to four on a terminal, and the words around it are a few
// dozen. Untouched pages cost nothing, and the line of any argument fits.
constexpr std::size_t ARGUMENT_MAX = std::size_t{1} << 20;
char shown[OCTAL_BYTES_GROWTH * ARGUMENT_MAX + 1];
char line[sizeof shown + 64];

} // namespace

const char *shown_name(int stream, const PathChar *path)
{
    // Whether the stream is a terminal is asked only of the rare name
    // that would need escaping there.
    if (plain(path, EscapeForm::OctalBytes) || isatty(stream) == 0)
        return path;
    show_escaped(path, shown, sizeof shown, EscapeForm::OctalBytes);
    return shown;
}

void print_line(int stream, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (n < 0)
        return;
    // One write(2) of the whole line, and never a second. To a pipe, a
    // terminal or a file a blocking write takes the whole line, or waits
    // until it can, unless a signal handler cuts it short, and the tool
    // installs none. What takes part of it is a full disk or a file size
    // limit (RLIMIT_FSIZE), where a second write fails as well. A closed
    // pipe, a full disk, a file at its size limit: the status stands.
    const std::size_t length =
        static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1;
    const ssize_t written = write(stream, line, length);
    static_cast<void>(written);
}
