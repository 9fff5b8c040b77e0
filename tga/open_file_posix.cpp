#include "open_file.h"

std::FILE *open_for_reading(const char *path)
{
    // Binary mode: on Windows text mode would turn CR LF into LF and stop
    // at 0x1A, both of which are ordinary header bytes.
    return std::fopen(path, "rb");
}
