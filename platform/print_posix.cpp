#include "platform/print.h"

#include "platform/shown.h"

#include <unistd.h>

namespace {

// The longest argument Linux hands a program (MAX_ARG_STRLEN, 32 pages),
// every byte of it escaped to four on a terminal, and the words around
// it. Untouched pages cost nothing, and a line of any argument fits.
char line[4 * 131072 + 64];

} // namespace

void print_line(std::FILE *stream, const char *before, const char *path, const char *after)
{
    // Whether the stream is a terminal is asked only of the rare name
    // that would need escaping there.
    const bool escaped = !plain(path) && isatty(fileno(stream)) != 0;
    const std::size_t n = compose_line(line, sizeof line, before, path, after, escaped);
    if (n != 0) {
        // One fwrite to an unbuffered stream (main.cpp) is one write, or
        // one writev, on glibc and musl alike; printf is not, since musl's
        // gives an unbuffered stream an 80-byte buffer.
        std::fwrite(line, 1, n, stream);
        return;
    }
    // Longer than any argument Linux takes: only another system's, in pieces.
    show_line(before, path, after, escaped,
              [stream](const char *bytes, std::size_t k) { std::fwrite(bytes, 1, k, stream); });
}
