/*
 * Turns UTF-16 units into UTF-8 within a fixed buffer, and finds where a long run of units may be
 * cut. Both jobs recognise a surrogate pair by the same two range tests. Nothing is kept between
 * calls.
 */
#include "text/utf16.h"

namespace {

bool high(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool low(unsigned unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::size_t utf8_of_utf16(const wchar_t *units, char *utf8, std::size_t size, LoneSurrogates lone)
{
    // Not even the NUL fits, so utf8 is left untouched.
    if (size == 0)
        return 0;
    std::size_t n = 0;
    for (std::size_t i = 0; units[i] != L'\0'; ++i) {
        unsigned c = static_cast<char16_t>(units[i]);
        // At worst this reads the ending NUL, which is no low surrogate.
        const unsigned next = static_cast<char16_t>(units[i + 1]);
        if (high(c) && low(next)) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        } else if ((high(c) || low(c)) && lone == LoneSurrogates::Replaced) {
            c = 0xFFFD;
        }
        const std::size_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (n + bytes >= size) // no room for it and the NUL
            break;
        if (bytes == 1) {
            utf8[n++] = static_cast<char>(c);
        } else if (bytes == 2) {
            utf8[n++] = static_cast<char>(0xC0 | (c >> 6));
            utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (bytes == 3) {
            utf8[n++] = static_cast<char>(0xE0 | (c >> 12));
            utf8[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8[n++] = static_cast<char>(0xF0 | (c >> 18));
            utf8[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    utf8[n] = '\0';
    return n;
}

std::size_t utf16_piece(const wchar_t *units, std::size_t n, std::size_t most)
{
    if (n <= most)
        return n;
    // Here n > most, so units[most] is within the run; most > 0 keeps most - 1 from wrapping.
    const bool splits_a_pair = most > 0 && high(static_cast<char16_t>(units[most - 1])) &&
                               low(static_cast<char16_t>(units[most]));
    // With most 1 and a pair first this is 0, so a looping caller needs at least 2 to advance.
    return splits_a_pair ? most - 1 : most;
}
