// A name as a terminal showed it, read back as a person reads it: a
// backslash and three octal digits are the byte they name, anything else
// is itself. The escaper's tests and its fuzz target hold that this gives
// back the name, so that no two names show alike.
#ifndef KESTRUM_TESTS_READ_BACK_H
#define KESTRUM_TESTS_READ_BACK_H

#include <string>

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

#endif
