// What a terminal is sent of a file's name, and the line around it. A
// name may hold any byte, and some bytes drive a terminal rather than
// show on it: ESC starts sequences
// that retitle the window, clear the screen or set the clipboard, and some
// terminals take U+009B for ESC [. Some code points rearrange the line
// around them, such as U+202E, which shows what follows it right to left,
// and some show as nothing, so that one name passes for another.
// On a terminal each byte of such a thing is shown as a backslash and
// three octal digits, \033; a pipe or a file is sent every byte as it
// stands.
#ifndef KESTRUM_SHOWN_H
#define KESTRUM_SHOWN_H

#include <cstddef>

// The length of the longest start of s that a terminal may be sent as it
// stands: well-formed UTF-8 with no C0 or C1 control, no DEL, nothing
// that reorders the line and nothing invisible that no name needs. The
// byte after it, if any, is escaped on its own, so a C1 control shows as
// both of its UTF-8 bytes, \302\233, and U+202E as all three,
// \342\200\256. A backslash stands as it is, so that a Windows path
// reads as typed, but for one before three octal digits, which would read
// as an escape: that one is escaped, \134, so that every shown form reads
// back as exactly one name (a backslash and three octal digits are the
// byte they name, anything else itself).
std::size_t plain_length(const char *s);

// True if a terminal may be sent the path as it stands, as nearly every
// path may.
inline bool plain(const char *path)
{
    return path[plain_length(path)] == '\0';
}

// The path as a terminal is shown it, escaped as above, written into
// shown, which holds size bytes, and ended with a NUL: its length. A
// writer sizes shown for the longest argument its system hands a program,
// so that nothing is ever cut; were it too small, the form would end
// before the first escape or plain run that does not fit, never with a
// raw byte.
std::size_t show_escaped(const char *path, char *shown, std::size_t size);

#endif
