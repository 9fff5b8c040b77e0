// A path as the system hands it to a program: bytes on POSIX, UTF-16
// units on Windows, whose wmain is given the arguments as Windows holds
// them. The probe opens the path in this form as it came; only the line
// that names it is made UTF-8 (print.h).
#ifndef KESTRUM_PATH_H
#define KESTRUM_PATH_H

#ifdef _WIN32
using PathChar = wchar_t;
#else
using PathChar = char;
#endif

#endif
