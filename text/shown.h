// What a terminal is sent of a file's name. Some bytes drive a terminal
// (ESC, U+009B), some code points rearrange the line (U+202E), and some
// show as nothing, so that one name passes for another: on a terminal or
// console each shows escaped, in its system's form. A pipe or a file gets
// every byte as it stands.
#ifndef KESTRUM_SHOWN_H
#define KESTRUM_SHOWN_H

#include <cstddef>

// How a terminal shows what it must not be sent raw. Each form keeps
// every shown name apart from every other: read back, a shown form is
// exactly one name.
enum class EscapeForm {
    // POSIX, in the octal form of ls -b: each byte of such a thing as a
    // backslash and three octal digits, so that a C1 control shows as
    // both of its UTF-8 bytes, \302\233, U+202E as all three,
    // \342\200\256, and a byte that starts no well-formed sequence as
    // itself, \377. A backslash stands as it is but for one before three
    // octal digits, which would read as an escape: that one is escaped,
    // \134. Read back, a backslash and three octal digits are the byte
    // they name, anything else itself.
    OctalBytes,
    // Windows, whose backslash separates the folders of every path, and
    // so always stands as it is: each such code point as <U+XXXX>, U+ and
    // its number in upper-case hex with at least four digits, as Unicode
    // names a code point: <U+001B>, <U+202E>, <U+E0067>; a lone
    // surrogate, which is no character, as its unit, <U+D800>. No Windows
    // path holds < or >, so nothing in a name reads as an escape but a <
    // itself, which is escaped, <U+003C>: a shown < always starts an
    // escape. Read back, <U+hex> is that code point, anything else
    // itself. The name is the UTF-8 of its UTF-16 units, a lone surrogate
    // as the three bytes its code point would take (utf16.h); a byte that
    // no UTF-16 makes shows as <U+FFFD>.
    CodePoints,
};

// The length of the longest start of s that a terminal may be sent raw:
// well-formed UTF-8 with no control, nothing that reorders the line,
// nothing invisible but where it does its job (a joiner that joins, a
// selector after its base, a filler in its syllable, the tags of a flag),
// and nothing that would read as an escape.
std::size_t plain_length(const char *s, EscapeForm form);

// True if a terminal may be sent the path as it stands, as nearly every
// path may.
inline bool plain(const char *path, EscapeForm form)
{
    return path[plain_length(path, form)] == '\0';
}

// The path as a terminal is shown it, escaped in form, written into
// shown, which holds size bytes, and ended with a NUL: its length. A
// writer sizes shown for the longest argument its system hands a program,
// so that nothing is ever cut: each byte of the path shows as four bytes
// at most as \ooo, and as eight at most as <U+XXXX> (<U+001B> for one
// byte). Were it too small, the form would end before the first escape or
// plain run that does not fit, never with a raw byte.
std::size_t show_escaped(const char *path, char *shown, std::size_t size, EscapeForm form);

// Bytes [skip, skip + size) of the path as show_escaped shows it, as far
// as the form reaches, written into window with no NUL: the whole form's
// length. A writer with no memory for the whole form sends it in windows
// made on its stack, each one made from the start of the path again.
std::size_t show_window(const char *path, std::size_t skip, char *window, std::size_t size,
                        EscapeForm form);

// How many bytes one byte of a path may show as, at most, in each form:
// what a writer's buffer, and a test's, is sized from.
inline constexpr std::size_t OCTAL_BYTES_GROWTH = 4;
inline constexpr std::size_t CODE_POINTS_GROWTH = 8;

#endif
