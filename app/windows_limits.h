// Buffer sizes on Windows, where the whole command line is at most 32,767
// UTF-16 units and the tool allocates nothing.
#ifndef KESTRUM_WINDOWS_LIMITS_H
#define KESTRUM_WINDOWS_LIMITS_H

#include <cstddef>

inline constexpr std::size_t COMMAND_LINE_MAX = 32767;
// One UTF-16 unit is at most three UTF-8 bytes; a pair of them is four.
inline constexpr std::size_t UTF8_MAX = 3 * COMMAND_LINE_MAX;

#endif
