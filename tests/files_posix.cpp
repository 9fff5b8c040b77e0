// The POSIX side of the tests' file system: a path is its bytes.
#include "files.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

std::filesystem::path fs_path(const std::string &utf8)
{
    return utf8;
}

std::FILE *open_file(const std::string &path, const char *mode)
{
    return std::fopen(path.c_str(), mode);
}

void remove_folder(const std::string &path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

int lowest_free_fd()
{
    const int fd = open("/dev/null", O_RDONLY);
    close(fd);
    return fd;
}
