// UTF-8 and UTF-16 as the tests and the fuzz target write a name. A row
// names a Windows name in UTF-8, where the three bytes of a surrogate's
// code point (ED A0 80 to ED BF BF, which UTF-8 proper leaves out) stand
// for that unit alone, as the tool's UTF-16 step makes them for the
// escaper (text/utf16.h): so a row names a file or an argument whose
// UTF-16 holds a lone surrogate, as a Windows name may. The way back to
// UTF-8 is the tool's own step.
#ifndef KESTRUM_TESTS_UTF_H
#define KESTRUM_TESTS_UTF_H

#include "text/utf16.h"

#include <cstddef>
#include <string>
#include <vector>

// The code point whose UTF-8 starts at s[at], at moved past it: as many
// bytes as its first says, taken as they come, since the tests decode
// only what they wrote.
inline unsigned next_code_point(const std::string &s, std::size_t &at)
{
    const auto lead = static_cast<unsigned char>(s[at]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned c = n == 1 ? lead : lead & (0x7FU >> n);
    for (std::size_t k = 1; k < n && at + k < s.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3FU);
    at += n;
    return c;
}

// Code point c onto units: a pair past U+FFFF, else one unit, which for a
// surrogate's code point is that surrogate.
template <typename Unit> void add_utf16(std::basic_string<Unit> &units, unsigned c)
{
    if (c >= 0x10000) {
        units += static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10));
        c = 0xDC00 + ((c - 0x10000) & 0x3FF);
    }
    units += static_cast<Unit>(c);
}

// A name written in UTF-8 as the UTF-16 units Windows holds it in.
inline std::wstring utf16(const std::string &s)
{
    std::wstring w;
    for (std::size_t i = 0; i < s.size();)
        add_utf16(w, next_code_point(s, i));
    return w;
}

// A Windows name, UTF-16 units as wmain is handed them, as UTF-8 by the
// tool's own step, in a buffer sized as the tool sizes its own.
inline std::string windows_utf8(const std::u16string &name, LoneSurrogates lone)
{
    const std::wstring units(name.begin(), name.end());
    std::vector<char> buffer(UTF8_PER_UNIT * units.size() + 1);
    return std::string(buffer.data(),
                       utf8_of_utf16(units.c_str(), buffer.data(), buffer.size(), lone));
}

// One code point's UTF-8.
inline std::string utf8(unsigned c)
{
    std::u16string units;
    add_utf16(units, c);
    return windows_utf8(units, LoneSurrogates::Kept);
}

#endif
