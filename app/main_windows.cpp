// kestrum.exe PATH: the same probe as on POSIX. Windows hands over the
// arguments as UTF-16 whatever its code page, and the probe takes them as
// they came: it opens the file by that name, which may hold what UTF-8
// cannot carry (a lone surrogate), and makes UTF-8 only of the line it
// writes.
#include "probe/probe.h"

#include <cstdio>

int wmain(int argc, wchar_t **argv)
{
    return run_probe(argc, argv, _fileno(stdout), _fileno(stderr));
}
