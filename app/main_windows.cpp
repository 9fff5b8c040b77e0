// kestrum.exe PATH: the same probe as on POSIX. Windows hands over the
// arguments as UTF-16 whatever its code page; they are turned into UTF-8
// here, so that the probe sees one UTF-8 path as on Linux, and back into
// UTF-16 only to open the file and to write to a console.
#include "probe.h"
#include "windows_limits.h"

#include <windows.h>

namespace {

char utf8[UTF8_MAX + COMMAND_LINE_MAX]; // every argument and its NUL
const char *utf8_argv[COMMAND_LINE_MAX / 2 + 2];

} // namespace

int wmain(int argc, wchar_t **argv)
{
    std::size_t used = 0;
    for (int i = 0; i < argc; ++i) {
        // A lone surrogate, which Windows allows in a name, has no UTF-8
        // form: it becomes U+FFFD, and such a name cannot be opened.
        const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, utf8 + used,
                                          static_cast<int>(sizeof utf8 - used), nullptr, nullptr);
        if (n == 0 || static_cast<std::size_t>(i) + 1 >= sizeof utf8_argv / sizeof *utf8_argv)
            return run_probe(0, utf8_argv, stdout, stderr); // not reached: the buffers fit
        utf8_argv[i] = utf8 + used;
        used += static_cast<std::size_t>(n);
    }
    return run_probe(argc, utf8_argv, stdout, stderr);
}
