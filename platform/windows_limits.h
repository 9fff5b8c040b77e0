// Windows' one limit on what the tool is handed: a command line, and a
// path in its extended-length form, are at most 32,767 UTF-16 units. The
// tool allocates nothing, so its buffers are sized from this.
#ifndef KESTRUM_WINDOWS_LIMITS_H
#define KESTRUM_WINDOWS_LIMITS_H

#include "text/utf16.h"

#include <cstddef>

inline constexpr std::size_t WINDOWS_TEXT_MAX = 32767;
inline constexpr std::size_t UTF8_MAX = UTF8_PER_UNIT * WINDOWS_TEXT_MAX;

#endif
