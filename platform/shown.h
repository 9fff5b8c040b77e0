// What a terminal is sent of a file's name, and the line around it. A
// name may hold any byte, and some bytes drive a terminal rather than
// show on it: ESC starts sequences
// that retitle the window, clear the screen or set the clipboard, and some
// terminals take U+009B for ESC [. Some code points rearrange the line
// around them, such as U+202E, which shows what follows it right to left,
// and some show as nothing, so that one name passes for another.
// On a terminal each byte of such a thing is shown as a backslash and
// three octal digits, \033; a pipe or a file is sent every byte as it
// stands.
#ifndef KESTRUM_SHOWN_H
#define KESTRUM_SHOWN_H

#include <array>
#include <cstddef>

// The length of the longest start of s that a terminal may be sent as it
// stands: well-formed UTF-8 with no C0 or C1 control, no DEL, nothing
// that reorders the line and nothing invisible that no name needs. The
// byte after it, if any, is escaped on its own, so a C1 control shows as
// both of its UTF-8 bytes, \302\233, and U+202E as all three,
// \342\200\256. A backslash stands as it is, so that a Windows path
// reads as typed.
std::size_t plain_length(const char *s);

inline std::array<char, 4> escape(unsigned char byte)
{
    return {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
            static_cast<char>('0' + (byte & 7))};
}

// Hands the path to put(bytes, count) in pieces, escaped as above.
template <typename Put> void show_escaped(const char *path, Put put)
{
    while (*path != '\0') {
        const std::size_t n = plain_length(path);
        put(path, n);
        path += n;
        if (*path != '\0') {
            const std::array<char, 4> e = escape(static_cast<unsigned char>(*path++));
            put(e.data(), e.size());
        }
    }
}

// True if a terminal may be sent the path as it stands, as nearly every
// path may.
inline bool plain(const char *path)
{
    return path[plain_length(path)] == '\0';
}

// Hands a line to put(bytes, count) in pieces: the words before the path,
// the path, escaped as above if escaped is set, and the words after it.
template <typename Put>
void show_line(const char *before, const char *path, const char *after, bool escaped, Put put)
{
    const auto put_text = [&put](const char *text) {
        std::size_t n = 0;
        while (text[n] != '\0')
            ++n;
        put(text, n);
    };
    put_text(before);
    if (escaped)
        show_escaped(path, put);
    else
        put_text(path);
    put_text(after);
}

// The same line written into line, which holds size bytes: its length,
// or 0 where it does not fit.
std::size_t compose_line(char *line, std::size_t size, const char *before, const char *path,
                         const char *after, bool escaped);

#endif
