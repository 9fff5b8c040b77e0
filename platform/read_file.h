// Reading the start of the probed file: one definition per platform,
// chosen by CMake.
#ifndef KESTRUM_READ_FILE_H
#define KESTRUM_READ_FILE_H

#include "platform/path.h"
#ifdef _WIN32
#include "platform/windows_limits.h"
#endif

#include <cstddef>

struct FileStart {
    bool opened;       // false: the path cannot be opened for reading
    std::size_t count; // the bytes read, fewer than asked where it ended first
};

// Opens path for reading, as it stands and in binary mode, reads its
// first size bytes into buffer as one unit (a pipe, a FIFO or a slow file
// system may hand them over in pieces) and closes it again. Nothing past
// size bytes is read, and there is no seek. A read that fails counts as
// the end: a folder, which POSIX opens and Windows refuses to, reads as
// an empty file on both. The path is the argument as received: on Windows
// its UTF-16 units, which name any file Windows can hold, a lone surrogate
// and all.
FileStart read_file_start(const PathChar *path, unsigned char *buffer, std::size_t size);

#ifdef _WIN32
// Windows refuses a path whose full form is MAX_PATH (260) characters or
// more, unless it is in the extended-length form, which every Windows
// takes with no setting: \\?\C:\... or, for \\server\share\..., the form
// \\?\UNC\server\share\.... Returns that form, written into buffer, for
// such a path, and path itself for a shorter one (which keeps its usual
// meaning: device names, trailing dots), for one already in that form or
// in the NT form \??\..., which Windows takes as they stand, and for one
// with no full form. A long device path, \\.\ or //./, and //?/, which
// Windows reads as it reads any path, become \\?\ once made full.
const wchar_t *extended_length_path(const wchar_t *path, wchar_t (&buffer)[WINDOWS_TEXT_MAX + 1]);
#endif

#endif
