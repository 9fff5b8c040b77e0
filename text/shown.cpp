#include "text/shown.h"

#include "text/shown_table.h"

#include <cstring>
#include <iterator>

namespace {

// What a terminal must not be sent raw (shown_table.h, made from
// Unicode's data): what reorders the text around it where a terminal
// applies the bidirectional algorithm, so that a name could turn the words
// of its own line around (the Bidi_Control code points, the line and
// paragraph separators), and what shows as nothing, or as a blank, and no
// name needs, so that a name holding one passes for another (z<U+200B>w.tga
// for zw.tga). What scripts and emoji do need is not in the table.
bool escaped(unsigned code_point)
{
    std::size_t low = 0;
    std::size_t high = std::size(ESCAPED_CODE_POINTS);
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (ESCAPED_CODE_POINTS[mid].last < code_point)
            low = mid + 1;
        else
            high = mid;
    }
    return low < std::size(ESCAPED_CODE_POINTS) && ESCAPED_CODE_POINTS[low].first <= code_point;
}

// The emoji tag sequence after its base, U+1F3F4, as the flags of
// England, Scotland and Wales are made: one or more tag characters U+E0020
// to U+E007E, then the cancel tag U+E007F. Its length in bytes, or 0 where
// the tags make no such sequence; tag characters anywhere else are
// escaped, since alone they show as nothing.
std::size_t tag_sequence(const char *s)
{
    std::size_t n = 0;
    for (;;) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[n + k]); };
        if (b(0) != 0xF3 || b(1) != 0xA0 || (b(2) != 0x80 && b(2) != 0x81) || b(3) < 0x80 ||
            b(3) > 0xBF)
            return 0;
        const unsigned tag = ((b(2) & 0x3FU) << 6) | (b(3) & 0x3FU);
        n += 4;
        if (tag == 0x7F)
            return n > 4 ? n : 0;
        if (tag < 0x20)
            return 0;
    }
}

// The UTF-8 sequence at s, well-formed as the Unicode standard tables
// it: no overlong form, nothing past U+10FFFF. Where any is false, only
// what may stand on a terminal as far as its bytes tell: no surrogate, no
// C1 control (C2 80 to C2 9F), and no ASCII, which plain_length judges
// itself. Where any is true, every code point, for its escape, a
// surrogate's too, as the UTF-8 of a Windows name carries a lone unit
// (utf16.h). Its code point and length, or a length of 0. Inline, since
// plain_length runs it for each code point past ASCII.
struct Sequence {
    unsigned code_point;
    std::size_t length;
};

inline Sequence sequence_at(const char *s, bool any)
{
    const auto byte = [s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    const unsigned c = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        if (c == 0xC2 && !any)
            low = 0xA0;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        if (c == 0xED && !any)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
    } else {
        return {c, any && c < 0x80 ? 1U : 0U}; // ASCII, or a byte that starts nothing
    }
    if (byte(1) < low || byte(1) > high)
        return {c, 0};
    unsigned code_point = c & (0x7FU >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= 2 && (byte(k) & 0xC0) != 0x80)
            return {c, 0};
        code_point = (code_point << 6) | (byte(k) & 0x3F);
    }
    return {code_point, length};
}

// A backslash and the byte's three octal digits, \033, into escape: its
// length.
std::size_t octal_escape(unsigned byte, char *escape)
{
    escape[0] = '\\';
    escape[1] = static_cast<char>('0' + (byte >> 6));
    escape[2] = static_cast<char>('0' + ((byte >> 3) & 7));
    escape[3] = static_cast<char>('0' + (byte & 7));
    return 4;
}

// <U+XXXX>, the code point in upper-case hex with at least four digits,
// into escape, which holds ten bytes (<U+10FFFF>): its length.
std::size_t code_point_escape(unsigned code_point, char *escape)
{
    std::size_t digits = 4;
    while (code_point >> (4 * digits) != 0)
        ++digits;
    std::size_t n = 0;
    escape[n++] = '<';
    escape[n++] = 'U';
    escape[n++] = '+';
    for (std::size_t k = digits; k > 0; --k)
        escape[n++] = "0123456789ABCDEF"[(code_point >> (4 * (k - 1))) & 0xFU];
    escape[n++] = '>';
    return n;
}

} // namespace

std::size_t plain_length(const char *s, EscapeForm form)
{
    const auto byte = [s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    const auto octal = [&byte](std::size_t at) { return byte(at) >= '0' && byte(at) <= '7'; };
    // What would read as the start of an escape is escaped itself, so
    // that each shown form reads back as one name. As \ooo, a backslash
    // before three octal digits (\134): x\033.tga apart from x<ESC>.tga,
    // any other backslash standing. As <U+XXXX>, every < (<U+003C>),
    // which no Windows path holds, so that every backslash stands.
    const unsigned opens = form == EscapeForm::OctalBytes ? '\\' : '<';
    std::size_t i = 0;
    for (;;) {
        const unsigned c = byte(i);
        if (c == opens &&
            (form == EscapeForm::CodePoints || (octal(i + 1) && octal(i + 2) && octal(i + 3))))
            return i;
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        // The end, a C0 control or DEL, or a sequence that may not stand.
        const Sequence sequence = sequence_at(s + i, false);
        if (sequence.length == 0 || escaped(sequence.code_point))
            return i;
        i += sequence.length;
        if (sequence.code_point == 0x1F3F4)
            i += tag_sequence(s + i);
    }
}

std::size_t show_escaped(const char *path, char *shown, std::size_t size, EscapeForm form)
{
    std::size_t used = 0;
    const auto put = [&](const char *bytes, std::size_t n) {
        if (n >= size - used)
            return false;
        std::memcpy(shown + used, bytes, n);
        used += n;
        return true;
    };
    while (*path != '\0') {
        const std::size_t n = plain_length(path, form);
        if (!put(path, n))
            break;
        path += n;
        if (*path == '\0')
            break;
        char escape[10];
        std::size_t length = 0;
        if (form == EscapeForm::OctalBytes) {
            length = octal_escape(static_cast<unsigned char>(*path), escape);
            ++path;
        } else {
            // The whole code point, a lone surrogate's too; a byte that
            // no UTF-16 makes stands as the replacement character.
            Sequence sequence = sequence_at(path, true);
            if (sequence.length == 0)
                sequence = {0xFFFD, 1};
            length = code_point_escape(sequence.code_point, escape);
            path += sequence.length;
        }
        if (!put(escape, length))
            break;
    }
    shown[used] = '\0';
    return used;
}
