// Writing the one line of a run to a stream (a file descriptor, 1 or 2).
// A terminal or console is shown a file's name with whatever would drive
// it escaped (shown.h); a pipe or a file gets every byte as it stands.
// A line is written whole. Nothing is reported back: the exit status is
// the answer, whether or not the line got through.
//
// On POSIX a line goes out in one write(2) wherever the stream takes it
// whole, as a blocking one does; a non-blocking one is waited on (poll)
// and sent the rest of a partial write. One write to a pipe or a FIFO is
// atomic up to PIPE_BUF bytes (4,096 on Linux, 512 on macOS), so probes
// run in parallel on one pipe keep such lines apart; a longer line, or
// one sent in parts, may be interleaved with another writer's. Under a
// memory limit that leaves no pages for a line longer than a kilobyte,
// the line goes in pieces of a kilobyte, so that only then does a line
// up to PIPE_BUF lose that atomicity. A file size limit (RLIMIT_FSIZE)
// cuts the line at the limit.
//
// On Windows a terminal is a console or, under mintty, a pipe named as its
// pseudo-terminal. A console is sent UTF-16, since it decodes bytes in its
// own code page, whatever the process's; a line too long for one write
// on Windows before 8 goes in pieces. Anything else gets UTF-8 in one
// WriteFile. Each LF of the tool's own words goes as CR LF, as a
// text-mode stream writes it; a name's bytes go as they are.
#ifndef KESTRUM_PRINT_H
#define KESTRUM_PRINT_H

#include "platform/path.h"

// MinGW's printf family is its own (gnu_printf), and says so in cstdio.
#include <cstdio>

#if defined(__MINGW32__)
#define KESTRUM_PRINTF(at, first) __attribute__((format(__MINGW_PRINTF_FORMAT, at, first)))
#elif defined(__GNUC__)
#define KESTRUM_PRINTF(at, first) __attribute__((format(printf, at, first)))
#else
#define KESTRUM_PRINTF(at, first)
#endif

// The name as stream shows it: path itself, unless stream is a terminal
// or console and the name holds what would drive it; then its escaped
// form, in a buffer of the writer's own, good until the next call. On
// POSIX it is path itself, which the next print_line escapes as it makes
// the line. On Windows the UTF-16 name is made UTF-8 first (utf16.h): a
// lone surrogate, which has no UTF-8 form, becomes U+FFFD for a pipe or a
// file, and on a terminal shows as its unit, <U+D800>, so that the line
// shown there reads back as exactly the name.
const char *shown_name(int stream, const PathChar *path);

// Writes the line that format makes of the arguments, whole (see above).
void print_line(int stream, const char *format, ...) KESTRUM_PRINTF(2, 3);

#endif
