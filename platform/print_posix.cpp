#include "platform/print.h"

#include "probe/shown.h"

#include <cstdarg>

#include <unistd.h>

namespace {

// Everything through vfprintf, which the tool imports anyway: each other
// stdio function would be one more symbol for the loader to bind at start.
int print(std::FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = std::vfprintf(stream, format, args);
    va_end(args);
    return n;
}

} // namespace

void print_text(std::FILE *stream, const char *text)
{
    print(stream, "%s", text);
}

void print_path_line(std::FILE *stream, const LineFormat &line, const char *path,
                     const int *numbers)
{
    const auto to_stream = [stream](const char *format, auto... args) {
        return print(stream, format, args...);
    };
    // The whole line in one call, which an unbuffered stderr writes at
    // once: probes run in parallel on one stream do not split each
    // other's lines. Whether the stream is a terminal is asked only of
    // the rare name that would need escaping there.
    if (plain(path) || isatty(fileno(stream)) == 0) {
        print_whole(to_stream, line, path, numbers);
        return;
    }
    print_before(to_stream, line, numbers);
    show_escaped(path, [stream](const char *bytes, std::size_t n) {
        print(stream, "%.*s", static_cast<int>(n), bytes);
    });
    print_after(to_stream, line, numbers);
}
