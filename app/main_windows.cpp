// kestrum.exe PATH: the same probe as on POSIX. Windows hands over the
// arguments as UTF-16 whatever its code page; they are turned into UTF-8
// here, so that the probe sees one UTF-8 path as on Linux, and back into
// UTF-16 only to open the file and to write to a console.
#include "platform/windows_limits.h"
#include "probe/probe.h"

#include <cstdio>
#include <iterator>

#include <windows.h>

namespace {

char utf8[UTF8_MAX + WINDOWS_TEXT_MAX]; // every argument and its NUL
// Each argument takes at least one unit of the command line and a blank.
const char *utf8_argv[WINDOWS_TEXT_MAX / 2 + 2];

} // namespace

int wmain(int argc, wchar_t **argv)
{
    std::size_t used = 0;
    for (int i = 0; i < argc && static_cast<std::size_t>(i) + 1 < std::size(utf8_argv); ++i) {
        // A lone surrogate, which Windows allows in a name, has no UTF-8
        // form: it becomes U+FFFD, and such a name cannot be opened.
        const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, utf8 + used,
                                          static_cast<int>(sizeof utf8 - used), nullptr, nullptr);
        // Not reached, since the buffers fit any command line; were it,
        // the argument would still count, naming nothing that can open.
        utf8_argv[i] = n == 0 ? "" : utf8 + used;
        used += static_cast<std::size_t>(n);
    }
    return run_probe(argc, utf8_argv, _fileno(stdout), _fileno(stderr));
}
