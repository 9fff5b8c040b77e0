// kestrum.exe PATH: the same probe as on POSIX. Windows hands over the
// arguments as UTF-16 whatever its code page, and the probe opens the file
// by those units, which may hold what UTF-8 cannot carry (a lone
// surrogate). The line it writes names the file in UTF-8, or to a console
// in UTF-16.
#include "probe/probe.h"

#include <cstdio>

// The argument is a name, never a pattern: MinGW-w64's start-up code reads
// this to decide whether the C runtime expands "*.tga" into the files it
// matches, and a toolchain built to expand would otherwise do so.
extern "C" {
int _dowildcard = 0;
}

int wmain(int argc, wchar_t **argv)
{
    return run_probe(argc, argv, _fileno(stdout), _fileno(stderr));
}
