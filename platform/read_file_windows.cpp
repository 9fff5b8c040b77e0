#include "platform/read_file.h"
#include "platform/windows_limits.h"

#include <cwchar>

#include <windows.h>

namespace {

// The extended-length form of the longest path Windows takes at all, and
// its NUL.
wchar_t long_form[WINDOWS_TEXT_MAX + 1];

} // namespace

const wchar_t *extended_length_path(const wchar_t *path, wchar_t *buffer, std::size_t size)
{
    // \\?\ is taken as it stands, and so is a device path, \\.\.
    if (path[0] == L'\\' && path[1] == L'\\' && (path[2] == L'?' || path[2] == L'.') &&
        path[3] == L'\\')
        return path;
    // The full path (absolute, with \ for /, no . or ..) goes in after room
    // for the longer prefix, which then takes the place of a UNC path's
    // leading backslash.
    constexpr std::size_t room = 6;
    if (size <= room + MAX_PATH)
        return path;
    wchar_t *full = buffer + room;
    const DWORD n = GetFullPathNameW(path, static_cast<DWORD>(size - room), full, nullptr);
    if (n < MAX_PATH || n >= size - room) // short enough, or no full form
        return path;
    if (full[0] == L'\\' && full[1] == L'\\') {
        std::wmemcpy(buffer, L"\\\\?\\UNC", 7); // \\server\... -> \\?\UNC\server\...
        return buffer;
    }
    std::wmemcpy(buffer + 2, L"\\\\?\\", 4); // C:\... -> \\?\C:\...
    return buffer + 2;
}

FileStart read_file_start(const PathChar *path, unsigned char *buffer, std::size_t size)
{
    // The UTF-16 name as it came opens any file on any Windows; a narrow
    // call would go through the ANSI code page, which cannot name every
    // file, and UTF-8 cannot carry a lone surrogate, which a name may hold.
    const wchar_t *name = extended_length_path(path, long_form, WINDOWS_TEXT_MAX + 1);
    // Shared as the C runtime's fopen shares it: others may read and write
    // the file meanwhile.
    const HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Windows refuses to open a folder, which POSIX opens and fails to
        // read: here too it is a file with no header.
        const DWORD attributes = GetFileAttributesW(name);
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return {folder, 0};
    }
    std::size_t count = 0;
    while (count < size) {
        DWORD n = 0;
        if (ReadFile(file, buffer + count, static_cast<DWORD>(size - count), &n, nullptr) == 0 ||
            n == 0)
            break; // the end, a closed pipe, or a failed read
        count += n;
    }
    CloseHandle(file);
    return {true, count};
}
