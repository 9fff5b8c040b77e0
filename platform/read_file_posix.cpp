#include "platform/read_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

// A 32-bit system opens a file of 2 GiB or more only with a 64-bit off_t
// (_FILE_OFFSET_BITS=64, from CMake; musl's is always so): open fails
// with EOVERFLOW otherwise, and the probe would call a large image
// unreadable.
static_assert(sizeof(off_t) == 8, "files of 2 GiB and more need a 64-bit off_t");

FileStart read_file_start(const PathChar *path, unsigned char *buffer, std::size_t size)
{
    // POSIX makes no difference between text and binary: no byte is
    // translated. Only a signal with a handler interrupts, and the tool
    // sets none, but a caller of this may. A terminal named as the file
    // must not become the controlling one of a session leader (O_NOCTTY).
    int fd = -1;
    do
        fd = open(path, O_RDONLY | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {false, 0};
    std::size_t count = 0;
    while (count < size) {
        const ssize_t n = read(fd, buffer + count, size - count);
        if (n > 0)
            count += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            break; // the end, or a failed read (EISDIR for a folder)
    }
    close(fd);
    return {true, count};
}
