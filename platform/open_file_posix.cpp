#include "platform/open_file.h"

std::FILE *open_for_reading(const char *path)
{
    // POSIX makes no difference between text and binary streams; "b" is
    // the C library's promise that no header byte is translated.
    return std::fopen(path, "rb");
}
