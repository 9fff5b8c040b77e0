// Windows' one limit on what the tool is handed: a command line, and a
// path in its extended-length form, are at most 32,767 UTF-16 units. The
// tool allocates nothing, so its buffers are sized from this.
#ifndef KESTRUM_WINDOWS_LIMITS_H
#define KESTRUM_WINDOWS_LIMITS_H

#include <cstddef>

inline constexpr std::size_t WINDOWS_TEXT_MAX = 32767;
// One UTF-16 unit is at most three UTF-8 bytes; a pair of them is four.
inline constexpr std::size_t UTF8_MAX = 3 * WINDOWS_TEXT_MAX;

#endif
