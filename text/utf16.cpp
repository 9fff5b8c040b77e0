#include "text/utf16.h"

std::size_t utf8_of_utf16(const wchar_t *units, char *utf8, LoneSurrogates lone)
{
    std::size_t n = 0;
    for (std::size_t i = 0; units[i] != L'\0'; ++i) {
        unsigned c = static_cast<char16_t>(units[i]);
        const unsigned next = static_cast<char16_t>(units[i + 1]);
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        if (c <= 0xDBFF && surrogate && next >= 0xDC00 && next <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        } else if (surrogate && lone == LoneSurrogates::Replaced) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            utf8[n++] = static_cast<char>(c);
        } else if (c < 0x800) {
            utf8[n++] = static_cast<char>(0xC0 | (c >> 6));
            utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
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
