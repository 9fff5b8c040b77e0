// Every message the tool writes. Callers and scripts match on these bytes,
// so they change only with the exit-status contract.
#ifndef KESTRUM_LINES_H
#define KESTRUM_LINES_H

#include <cstddef>

inline constexpr char LINE_USAGE[] = "KESTRUM: usage kestrum filename\n"
                                     "Returns 1 if small (32x32 or less), else returns 0\n";

// The longest part of a line before its path, with its NUL.
inline constexpr std::size_t LINE_BEFORE_MAX = 32;

// A line that names the file, as printf takes it: one %s, the path, and
// %d numbers. It is split at the path when the tool is compiled, so that
// a terminal can be shown the path escaped (shown.h) while the words and
// numbers around it are printed as they stand.
struct LineFormat {
    const char *whole;              // the whole line
    char before[LINE_BEFORE_MAX]{}; // the format of the words before the path
    const char *after = nullptr;    // the format of the words after it
    unsigned numbers_before = 0;    // the numbers before the path
    unsigned numbers = 0;           // the numbers in the whole line
    // One %s, and besides it only %d with a blank flag and a width, as in
    // "% 5d": no %%, no other conversion, nothing longer than before holds.
    bool well_formed = false;

    constexpr explicit LineFormat(const char *format) : whole(format)
    {
        std::size_t path_at = 0;
        bool path = false;
        for (std::size_t i = 0; format[i] != '\0'; ++i) {
            if (format[i] != '%')
                continue;
            std::size_t k = i + 1;
            while (format[k] == ' ')
                ++k;
            while (format[k] >= '0' && format[k] <= '9')
                ++k;
            if (format[k] == 's' && k == i + 1 && !path) {
                path = true;
                path_at = i;
            } else if (format[k] == 'd') {
                numbers_before += path ? 0 : 1;
                ++numbers;
            } else {
                return;
            }
            i = k;
        }
        if (!path || path_at >= LINE_BEFORE_MAX)
            return;
        for (std::size_t i = 0; i < path_at; ++i)
            before[i] = format[i];
        after = format + path_at + 2;
        well_formed = true;
    }
};

// A line that takes NUMBERS numbers besides the path: the writer is
// handed exactly that many (print.h), and each line below is checked, as
// the tool is compiled, to be well formed and to take that many.
template <unsigned NUMBERS> struct PathLine : LineFormat {
    using LineFormat::LineFormat;
};

template <unsigned NUMBERS> constexpr bool checked(const PathLine<NUMBERS> &line)
{
    return line.well_formed && line.numbers == NUMBERS;
}

inline constexpr PathLine<0> LINE_OPEN_FAILED{"KESTRUM: Can't open %s for reading\n"};
inline constexpr PathLine<0> LINE_READ_FAILED{"KESTRUM: error reading from %s\n"};
inline constexpr PathLine<1> LINE_WRONG_DEPTH{"Wrong bitdepth (% 5d) : %s\n"};
inline constexpr PathLine<2> LINE_NOT_SMALL{"%s is not small tgafile (%d,%d)\n"};
inline constexpr PathLine<2> LINE_SMALL{"%s is small tgafile (%d,%d)\n"};

static_assert(checked(LINE_OPEN_FAILED) && checked(LINE_READ_FAILED) && checked(LINE_WRONG_DEPTH) &&
              checked(LINE_NOT_SMALL) && checked(LINE_SMALL));

#endif
