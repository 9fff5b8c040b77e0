// The end-to-end tables' long paths and names, each built to a length
// that matters somewhere.
#ifndef KESTRUM_TESTS_LENGTHS_H
#define KESTRUM_TESTS_LENGTHS_H

#include "table.h"

#include <string>

// Asset trees nest deep: a relative path of over 1,000 characters, far past
// the 260 at which Windows refuses a path unless it is given in its
// extended-length form.
inline const std::string DEEP_PATH = [] {
    std::string p;
    for (int level = 0; level < 10; ++level)
        p += std::string(100, static_cast<char>('a' + level)) + "/";
    return p + "deep.tga";
}();

// Longer than PATH_MAX on any POSIX system; it names nothing.
inline const std::string LONG_PATH = repeated("deep/", 1640) + "x.tga";

// A path of 4,000 bytes, which names nothing.
inline const std::string PATH_4000 = std::string(3990, 'p') + "/gone.tga";

// POSIX systems take no path of PATH_MAX bytes or more (4,096 on Linux,
// 1,024 on macOS), however real the file: 25 folders of 200 characters.
inline const std::string PAST_PATH_MAX = repeated(std::string(200, 'l') + "/", 25) + "small.tga";

// A relative path that Linux still opens (under PATH_MAX, 4,096 with its
// NUL) but whose verdict is longer than a 4,096-byte stdio buffer: 16
// folders of 250 characters, and a name of 64.
inline const std::string PATH_4080 = [] {
    std::string p;
    for (int level = 0; level < 16; ++level)
        p += std::string(250, static_cast<char>('a' + level)) + "/";
    return p + std::string(60, 'v') + ".tga";
}();

// The longest argument Linux hands over (MAX_ARG_STRLEN, with its NUL),
// every byte of which a terminal is shown escaped; Windows' command line
// is shorter than that.
inline const std::string ESCAPES = std::string(131071, '\x1B');

#endif
