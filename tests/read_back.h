// A name as a terminal showed it, read back as a person reads it. The
// escaper's tests and its fuzz target hold that this gives back the name,
// so that no two names show alike.
#ifndef KESTRUM_TESTS_READ_BACK_H
#define KESTRUM_TESTS_READ_BACK_H

#include "utf.h"

#include <string>

// POSIX: a backslash and three octal digits are the byte they name,
// anything else is itself.
inline std::string read_back(const std::string &shown)
{
    std::string bytes;
    const auto octal = [&](std::size_t at) {
        return at < shown.size() && shown[at] >= '0' && shown[at] <= '7';
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            bytes += static_cast<char>((shown[i + 1] - '0') * 64 + (shown[i + 2] - '0') * 8 +
                                       (shown[i + 3] - '0'));
            i += 3;
        } else {
            bytes += shown[i];
        }
    }
    return bytes;
}

// Windows: <U+hex>, four to six digits, is that code point, anything else
// is itself; the name as its UTF-16 units, where a surrogate's code point
// is that one unit. What is shown is well-formed UTF-8 (the fuzz target
// checks it).
inline std::u16string read_back_utf16(const std::string &shown)
{
    std::u16string units;
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    for (std::size_t i = 0; i < shown.size();) {
        if (shown.compare(i, 3, "<U+") == 0) {
            std::size_t end = i + 3;
            while (end < shown.size() && end < i + 9 && hex(shown[end]))
                ++end;
            if (end < shown.size() && shown[end] == '>' && end >= i + 7) {
                add_utf16(units, static_cast<unsigned>(
                                     std::stoul(shown.substr(i + 3, end - i - 3), nullptr, 16)));
                i = end + 1;
                continue;
            }
        }
        add_utf16(units, next_code_point(shown, i));
    }
    return units;
}

#endif
