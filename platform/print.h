// Writing the one line of a run. A terminal or console is shown a file's
// name with whatever would drive it escaped (probe/shown.h); a pipe or a
// file gets every byte as it stands. On Windows a console is given the
// line as UTF-16, since it decodes the bytes it is sent in its own code
// page, whatever the process's is. Nothing is reported back: the exit
// status is the answer, whether or not the line got through.
#ifndef KESTRUM_PRINT_H
#define KESTRUM_PRINT_H

#include "probe/lines.h"

#include <cstdio>

// Writes text, a message that names no file, as it stands.
void print_text(std::FILE *stream, const char *text);

// Writes line with path in the place of its %s and numbers[0], numbers[1],
// ... for its %d numbers, in order.
void print_path_line(std::FILE *stream, const LineFormat &line, const char *path,
                     const int *numbers);

// The probe's way in: a line is handed exactly the numbers it takes.
template <unsigned NUMBERS, typename... Numbers>
void print_line(std::FILE *stream, const PathLine<NUMBERS> &line, const char *path,
                Numbers... numbers)
{
    static_assert(sizeof...(Numbers) == NUMBERS && NUMBERS <= 2,
                  "a line is handed the numbers it prints");
    // Room for the numbers after the path too, from numbers_before on.
    const int n[4] = {numbers...};
    print_path_line(stream, line, path, n);
}

// For the writers: calls printf_like with the whole line's format, its
// path and its numbers in the order the format takes them, and the same
// for the words before the path and those after it. A printf ignores
// the arguments after the last one its format takes.
template <typename Printf>
auto print_whole(Printf printf_like, const LineFormat &line, const char *path, const int *n)
{
    switch (line.numbers_before) {
    case 0:
        return printf_like(line.whole, path, n[0], n[1]);
    case 1:
        return printf_like(line.whole, n[0], path, n[1]);
    default:
        return printf_like(line.whole, n[0], n[1], path);
    }
}
template <typename Printf>
auto print_before(Printf printf_like, const LineFormat &line, const int *n)
{
    return printf_like(line.before, n[0], n[1]);
}
template <typename Printf>
auto print_after(Printf printf_like, const LineFormat &line, const int *n)
{
    return printf_like(line.after, n[line.numbers_before], n[line.numbers_before + 1]);
}

#endif
