// Writing the one line of a run, handed as plain bytes: the words before
// the file's name, the name, and the words after it, numbers and line
// feed already in them. A terminal or console is shown the name with
// whatever would drive it escaped (shown.h); a pipe or a file gets every
// byte as it stands. Each line goes out in one write, so that probes run
// in parallel on one stream never cut into each other's lines. On Windows
// a console is given the line as UTF-16, since it decodes the bytes it is
// sent in its own code page, whatever the process's is. Nothing is
// reported back: the exit status is the answer, whether or not the line
// got through.
#ifndef KESTRUM_PRINT_H
#define KESTRUM_PRINT_H

#include <cstdio>

void print_line(std::FILE *stream, const char *before, const char *path, const char *after);

// A message that names no file, written as it stands.
inline void print_text(std::FILE *stream, const char *text)
{
    print_line(stream, text, "", "");
}

#endif
