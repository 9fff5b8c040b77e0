#include "platform/print.h"

#include "text/shown.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A line made here costs no memory of its own and no system call but its
// write: a path of a few hundred bytes, as nearly every one is, and the
// words around it. A longer one is made in pages mapped for it alone,
// or, where the limits leave none, sent in windows of this size.
constexpr std::size_t LINE_ON_STACK = 1024;

// Pages of size bytes, or nullptr where the address space or the data
// limit has none left.
char *mapped(std::size_t size)
{
    void *pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : static_cast<char *>(pages);
}

// The name that the line must show escaped, which format_line escapes as
// it makes the line: no buffer of its own.
const char *to_escape = nullptr;

// Bytes [skip, skip + size) of the line that format makes of the
// arguments, as printf makes it of the conversions the messages use (%s,
// %d, the space flag, a width, %%), written into line as far as they
// reach, with no NUL: the whole line's length, or SIZE_MAX for any other
// conversion. A %s of to_escape takes its escaped form. A C library's
// printf takes kilobytes of stack (musl's 8 KiB, where /bin/true runs in
// 12) and a thousand instructions or more.
std::size_t format_line(char *line, std::size_t skip, std::size_t size, const char *format,
                        va_list arguments)
{
    std::size_t n = 0;
    // Where the line's byte n goes: past the window's end for a byte
    // before it, as the subtraction wraps.
    const auto placed = [&] { return n - skip; };
    // Spaces that make length bytes width wide.
    const auto pad = [&](std::size_t length, std::size_t width) {
        for (; width > length; --width, ++n)
            if (placed() < size)
                line[placed()] = ' ';
    };
    // length bytes of text, after spaces that make them width wide.
    const auto put = [&](const char *text, std::size_t length, std::size_t width) {
        pad(length, width);
        for (std::size_t i = 0; i < length; ++i, ++n)
            if (placed() < size)
                line[placed()] = text[i];
    };
    for (const char *f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            put(f, 1, 0);
            continue;
        }
        const bool space = *++f == ' ';
        if (space)
            ++f;
        std::size_t width = 0;
        for (; *f >= '0' && *f <= '9'; ++f)
            width = 10 * width + static_cast<std::size_t>(*f - '0');
        if (*f == 's') {
            const char *text = va_arg(arguments, const char *);
            if (text != to_escape) {
                put(text, std::strlen(text), width);
                continue;
            }
            // The part of the escaped form that falls in the window.
            if (width != 0)
                pad(show_window(text, 0, nullptr, 0, EscapeForm::OctalBytes), width);
            const std::size_t from = n < skip ? skip - n : 0;
            const std::size_t into = n < skip ? 0 : n - skip;
            const bool inside = into < size;
            n += show_window(text, from, inside ? line + into : line, inside ? size - into : 0,
                             EscapeForm::OctalBytes);
        } else if (*f == 'd') {
            const int value = va_arg(arguments, int);
            unsigned magnitude =
                value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
            char digits[16];
            char *at = digits + sizeof digits;
            do
                *--at = static_cast<char>('0' + magnitude % 10);
            while ((magnitude /= 10) != 0);
            if (value < 0 || space)
                *--at = value < 0 ? '-' : ' ';
            put(at, static_cast<std::size_t>(digits + sizeof digits - at), width);
        } else if (*f == '%') {
            put(f, 1, 0);
        } else {
            return SIZE_MAX;
        }
    }
    return n;
}

// All of the line, in as many writes as the stream takes it in: one where
// it takes the whole line, as a blocking stream does. A non-blocking one
// is waited on until it takes more (EAGAIN), and a signal handler's
// interruption resumes (EINTR). The rest is given up where the stream
// takes no more: a reader gone (EPIPE, SIGPIPE ignored), a full disk
// (ENOSPC), a file at its size limit (EFBIG, SIGXFSZ ignored), which
// keeps the line cut at the limit.
void write_all(int stream, const char *line, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = write(stream, line, length);
        if (n > 0) {
            line += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{stream, POLLOUT, 0};
            if (poll(&ready, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        return;
    }
}

} // namespace

const char *shown_name(int stream, const PathChar *path)
{
    // Whether the stream is a terminal is asked only of the rare name
    // that would need escaping there; print_line then escapes it as it
    // makes the line.
    const bool escape = !plain(path, EscapeForm::OctalBytes) && isatty(stream) != 0;
    to_escape = escape ? path : nullptr;
    return path;
}

void print_line(int stream, const char *format, ...)
{
    char on_stack[LINE_ON_STACK];
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const std::size_t length = format_line(on_stack, 0, sizeof on_stack, format, again);
    va_end(again);
    if (length <= sizeof on_stack) {
        write_all(stream, on_stack, length);
    } else if (char *line = length == SIZE_MAX ? nullptr : mapped(length)) {
        va_copy(again, arguments);
        format_line(line, 0, length, format, again);
        va_end(again);
        write_all(stream, line, length);
        munmap(line, length);
    } else if (length != SIZE_MAX) {
        // No memory for the line: it goes a window of the stack at a time.
        write_all(stream, on_stack, sizeof on_stack);
        for (std::size_t skip = sizeof on_stack; skip < length; skip += sizeof on_stack) {
            va_copy(again, arguments);
            format_line(on_stack, skip, sizeof on_stack, format, again);
            va_end(again);
            write_all(stream, on_stack, std::min(sizeof on_stack, length - skip));
        }
    }
    va_end(arguments);
}
