#include "platform/shown.h"

#include "platform/shown_table.h"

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

} // namespace

std::size_t plain_length(const char *s)
{
    const auto byte = [s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    std::size_t i = 0;
    const auto octal = [&byte](std::size_t at) { return byte(at) >= '0' && byte(at) <= '7'; };
    for (;;) {
        const unsigned c = byte(i);
        // A backslash before three octal digits reads as an escape, so it
        // is escaped itself (\134): each shown form then reads back as one
        // name, x\033.tga apart from x<ESC>.tga. Any other backslash stands,
        // so that a Windows path reads as typed.
        if (c == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3))
            return i;
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        // The well-formed sequences, as the Unicode standard tables them:
        // no overlong form, no surrogate, nothing past U+10FFFF. C2 80 to
        // C2 9F are well-formed but are the C1 controls.
        std::size_t length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            if (c == 0xC2)
                low = 0xA0;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            if (c == 0xF4)
                high = 0x8F;
        } else {
            return i; // the end, a control, DEL, or a byte that starts nothing
        }
        if (byte(i + 1) < low || byte(i + 1) > high)
            return i;
        unsigned code_point = c & (0x7FU >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if (k >= 2 && (byte(i + k) & 0xC0) != 0x80)
                return i;
            code_point = (code_point << 6) | (byte(i + k) & 0x3F);
        }
        if (escaped(code_point))
            return i;
        i += length;
        if (code_point == 0x1F3F4)
            i += tag_sequence(s + i);
    }
}

std::size_t show_escaped(const char *path, char *shown, std::size_t size)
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
        const std::size_t n = plain_length(path);
        if (!put(path, n))
            break;
        path += n;
        if (*path == '\0')
            break;
        const auto byte = static_cast<unsigned char>(*path++);
        const char escape[4] = {'\\', static_cast<char>('0' + (byte >> 6)),
                                static_cast<char>('0' + ((byte >> 3) & 7)),
                                static_cast<char>('0' + (byte & 7))};
        if (!put(escape, sizeof escape))
            break;
    }
    shown[used] = '\0';
    return used;
}
