// The floor of a probe: the least a program can do for the same answer,
// none of kestrum's own code. It opens the file, reads its 18 bytes and
// closes it, composes the small verdict with snprintf, and writes it once.
// The cost check runs it beside kestrum, built and linked as kestrum is,
// so that what kestrum costs is kept as a ratio to it.
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    unsigned char h[18];
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0)
        return 0;
    const ssize_t n = read(fd, h, sizeof h);
    close(fd);
    if (n != static_cast<ssize_t>(sizeof h))
        return 0;
    char line[4200];
    const int k = std::snprintf(line, sizeof line, "%s is small tgafile (%d,%d)\n", argv[1],
                                h[12] | h[13] << 8, h[14] | h[15] << 8);
    if (k > 0 && k < static_cast<int>(sizeof line) && write(STDOUT_FILENO, line, k) != k)
        return 0;
    return 1;
}
