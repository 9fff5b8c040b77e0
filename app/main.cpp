// kestrum PATH: exit 1 if the TGA image at PATH is at most 32x32 pixels at
// 24 bits per pixel or more, 0 if not or unreadable, 2 on a wrong argument
// count or a lower depth.
#include "probe/probe.h"

#include <csignal>

#include <unistd.h>

int main(int argc, char **argv)
{
    // Output that cannot be written must not turn the answer into a signal:
    // a reader that has gone away (SIGPIPE), or a file at the caller's
    // size limit (SIGXFSZ), which keeps the line cut at the limit. The
    // write fails quietly and the status stands.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return run_probe(argc, argv, STDOUT_FILENO, STDERR_FILENO);
}
