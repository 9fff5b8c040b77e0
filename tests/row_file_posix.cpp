// The POSIX side of a row's file: made by paths relative to each folder on
// its way, a FIFO fed by a writer process of its own.
#include "row_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The writer of the FIFO at path, in a process of its own: once a reader
// opens it, it feeds it the bytes in pieces of the given sizes, with a
// pause after each; then it closes its end, or with held_open keeps it
// open until it is stopped, so that a reader that asks for more waits for
// ever.
[[noreturn]] void feed(const std::string &path, const File &f)
{
    // Blocks until the reader opens the other end.
    const int fd = open(path.c_str(), O_WRONLY);
    std::size_t at = 0;
    for (const std::size_t n : f.pieces) {
        if (fd < 0 || write(fd, f.bytes.data() + at, n) != static_cast<ssize_t>(n))
            _exit(1);
        at += n;
        usleep(50000);
    }
    if (f.held_open) {
        for (;;) // until it is stopped
            pause();
    }
    _exit(0);
}

} // namespace

std::string fed_path(const std::string &path)
{
    return path;
}

// Each folder on the way is made and opened relative to the last, so that
// the path may be longer than an absolute path can be (PATH_MAX).
Made make(const File &f, const std::string &folder)
{
    if (f.kind == File::None)
        return {};
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t from = 0;
    for (std::size_t end = f.path.find('/'); dir >= 0 && end != std::string::npos;
         end = f.path.find('/', from)) {
        const std::string name = f.path.substr(from, end - from);
        mkdirat(dir, name.c_str(), 0755);
        const int next = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(dir);
        dir = next;
        from = end + 1;
    }
    if (dir < 0)
        return unmade(false, "cannot make the folders of " + f.path);
    const char *name = f.path.c_str() + from;
    int made = -1;
    switch (f.kind) {
    case File::None:
        close(dir);
        return {};
    case File::Folder:
        made = mkdirat(dir, name, 0755);
        break;
    case File::Fifo:
    case File::Fed: // by its whole path: macOS before 13 has no mkfifoat
        made = mkfifo((folder + "/" + f.path).c_str(), 0644);
        break;
    case File::HeldForWriting:
        close(dir);
        return unmade(false, "a file held open for writing is a Windows row's");
    case File::Bytes:
    case File::Sparse: {
        const int fd = openat(dir, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            break;
        const bool written =
            write(fd, f.bytes.data(), f.bytes.size()) == static_cast<ssize_t>(f.bytes.size());
        const bool holed = written && (f.kind != File::Sparse || ftruncate(fd, f.size) == 0);
        const int error = errno;
        close(fd);
        close(dir);
        if (written && !holed)
            return unmade(true, "this file system cannot hold a file of " + std::to_string(f.size) +
                                    " bytes: " + std::strerror(error));
        if (!written)
            return unmade(false, "cannot write " + f.path + ": " + std::strerror(error));
        return {};
    }
    }
    const int error = errno;
    close(dir);
    // A file system may refuse a name that is not UTF-8, as macOS's APFS
    // does; the rows that need such a file then skip.
    if (made != 0 && error == EILSEQ)
        return unmade(true, "this file system takes only UTF-8 names");
    if (made != 0)
        return unmade(false, "cannot make " + f.path + ": " + std::strerror(error));
    if (f.kind != File::Fed)
        return {};
    const pid_t writer = fork();
    if (writer == 0)
        feed(folder + "/" + f.path, f);
    if (writer < 0)
        return unmade(false, "cannot start the FIFO's writer");
    // Stopped, and let go if the reader never came.
    return held([writer] {
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    });
}
