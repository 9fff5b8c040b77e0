// Every message the tool writes. Callers and scripts match on these bytes,
// so they change only with the exit-status contract. A line that names the
// file does so with its one %s, and only %d numbers come before it, so that
// a terminal can be shown the path escaped (shown.h).
#ifndef KESTRUM_LINES_H
#define KESTRUM_LINES_H

#include <cstddef>

inline constexpr char LINE_USAGE[] = "KESTRUM: usage kestrum filename\n"
                                     "Returns 1 if small (32x32 or less), else returns 0\n";
inline constexpr char LINE_OPEN_FAILED[] = "KESTRUM: Can't open %s for reading\n";
inline constexpr char LINE_READ_FAILED[] = "KESTRUM: error reading from %s\n";
inline constexpr char LINE_WRONG_DEPTH[] = "Wrong bitdepth (% 5d) : %s\n";
inline constexpr char LINE_NOT_SMALL[] = "%s is not small tgafile (%d,%d)\n";
inline constexpr char LINE_SMALL[] = "%s is small tgafile (%d,%d)\n";

// The longest format, as the part of a line before its path is kept.
inline constexpr std::size_t LINE_FORMAT_MAX = 64;
static_assert(sizeof LINE_OPEN_FAILED <= LINE_FORMAT_MAX &&
              sizeof LINE_READ_FAILED <= LINE_FORMAT_MAX &&
              sizeof LINE_WRONG_DEPTH <= LINE_FORMAT_MAX &&
              sizeof LINE_NOT_SMALL <= LINE_FORMAT_MAX && sizeof LINE_SMALL <= LINE_FORMAT_MAX);

#endif
