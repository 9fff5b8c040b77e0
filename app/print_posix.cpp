#include "print.h"

#include "shown.h"

#include <cstdarg>

#include <unistd.h>

namespace {

// Through vfprintf, which the tool imports anyway: one import fewer to
// bind at start-up than fwrite.
void print(std::FILE *stream, const char *format, ...) KESTRUM_PRINTF_FORMAT(2, 3);
void print(std::FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
}

} // namespace

void print_line(std::FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list rest;
    va_copy(rest, args);
    const PathInLine line = find_path(format, &rest);
    // Whether the stream is a terminal is asked only of the rare name that
    // would need escaping there.
    if (plain(line.path) || isatty(fileno(stream)) == 0) {
        std::vfprintf(stream, format, args);
    } else {
        std::vfprintf(stream, line.head, args);
        show_escaped(line.path, [stream](const char *bytes, std::size_t n) {
            print(stream, "%.*s", static_cast<int>(n), bytes);
        });
        std::vfprintf(stream, line.tail, rest);
    }
    va_end(rest);
    va_end(args);
}
