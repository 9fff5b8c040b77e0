#include "platform/open_file.h"

std::FILE *open_for_reading(const char *path)
{
    // POSIX makes no difference between text and binary streams; "b" is
    // the C library's promise that no header byte is translated.
    std::FILE *f = std::fopen(path, "rb");
    if (f != nullptr)
        std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

bool names_folder(const char * /*path*/)
{
    return false;
}
