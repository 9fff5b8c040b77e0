#include "platform/shown.h"

#include <cstring>

namespace {

// What reorders the text around it on a terminal that applies Unicode's
// bidirectional algorithm, so that a name could turn the words of its own
// line around: the twelve Bidi_Control code points, and the line and
// paragraph separators. Letters of right-to-left scripts, ZWJ and ZWNJ,
// which scripts and emoji need, show as they are.
bool reorders(unsigned code_point)
{
    return code_point == 0x061C || code_point == 0x200E || code_point == 0x200F ||
           (code_point >= 0x2028 && code_point <= 0x202E) ||
           (code_point >= 0x2066 && code_point <= 0x2069);
}

// What shows as nothing, or as a blank, and that no real name needs, so
// that a name holding one looks like another (z<U+200B>w.tga beside
// zw.tga): the zero-width space U+200B, the word joiner and the invisible
// operators U+2060 to U+2064 (for mathematics in a document, not a file
// name), the deprecated format characters U+206A to U+206F, the byte order
// mark U+FEFF (which belongs at the start of a text, not inside a name),
// the Hangul fillers U+3164 and U+FFA0 (which draw as a blank and are met
// in names only to make one look empty) and the language tag U+E0001
// (deprecated). What scripts and emoji do need shows as it is: ZWJ and
// ZWNJ (Persian, the Indic scripts, emoji sequences), the variation
// selectors (U+FE00 to U+FE0F, U+E0100 to U+E01EF: emoji presentation,
// ideograph variants), the tag characters U+E0020 to U+E007F (the flags of
// England, Scotland and Wales), the combining grapheme joiner, the soft
// hyphen, and the conjoining Hangul fillers U+115F and U+1160, which old
// Korean text spells syllables with.
bool invisible(unsigned code_point)
{
    return code_point == 0x200B || (code_point >= 0x2060 && code_point <= 0x2064) ||
           (code_point >= 0x206A && code_point <= 0x206F) || code_point == 0xFEFF ||
           code_point == 0x3164 || code_point == 0xFFA0 || code_point == 0xE0001;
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
        if (reorders(code_point) || invisible(code_point))
            return i;
        i += length;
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
