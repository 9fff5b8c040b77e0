// Opening the probed file: one definition per platform, chosen by CMake.
#ifndef KESTRUM_OPEN_FILE_H
#define KESTRUM_OPEN_FILE_H

#include <cstdio>

// Opens path for reading in binary mode, or returns nullptr. The path is
// the command-line argument as received; on Windows that is UTF-8.
std::FILE *open_for_reading(const char *path);

#endif
