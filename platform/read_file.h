// Opening the probed file: one definition per platform, chosen by CMake.
#ifndef KESTRUM_OPEN_FILE_H
#define KESTRUM_OPEN_FILE_H

#include <cstddef>
#include <cstdio>

// Opens path for reading in binary mode, or returns nullptr. The path is
// the command-line argument as received; on Windows that is UTF-8. The
// stream is unbuffered, so that a read goes straight into the reader's
// buffer: no stream buffer to allocate, and nothing read past what it asks.
std::FILE *open_for_reading(const char *path);

// True if path, which did not open, names a folder. A folder opens on
// POSIX and its read fails, so there this is never so; Windows refuses to
// open one, and the probe then reports the same failed read.
bool names_folder(const char *path);

#ifdef _WIN32
// Windows refuses a path whose full form is MAX_PATH (260) characters or
// more, unless it is in the extended-length form, which every Windows takes
// with no setting: \\?\C:\... or, for \\server\share\..., the form
// \\?\UNC\server\share\.... Returns that form, written into buffer,
// for such a path, and path itself for a shorter one (which keeps its
// usual meaning: device names, trailing dots), for one already prefixed,
// and for one with no full form.
const wchar_t *extended_length_path(const wchar_t *path, wchar_t *buffer, std::size_t size);
#endif

#endif
