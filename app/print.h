// Writing the one line of a run. On POSIX it is plain stdio; on Windows a
// console is given the line as UTF-16, since a console decodes the bytes
// it is sent in its own code page, whatever the process's is.
#ifndef KESTRUM_PRINT_H
#define KESTRUM_PRINT_H

#include <cstdio>

#if defined(__GNUC__)
#define KESTRUM_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define KESTRUM_PRINTF_FORMAT(fmt, args)
#endif

// Formats the line and writes it to stream. The result is not reported:
// the exit status is the answer, whether or not the line got through.
void print_line(std::FILE *stream, const char *format, ...) KESTRUM_PRINTF_FORMAT(2, 3);

#endif
