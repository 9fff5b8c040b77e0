#include "platform/read_file.h"

#include <cwchar>

#include <windows.h>

namespace {

// The extended-length form of the longest path Windows takes at all.
wchar_t long_form[WINDOWS_TEXT_MAX + 1];

// \\?\ or \??\: Windows takes the rest as it stands.
bool verbatim(const wchar_t *path)
{
    return path[0] == L'\\' && (path[1] == L'\\' || path[1] == L'?') && path[2] == L'?' &&
           path[3] == L'\\';
}

} // namespace

const wchar_t *extended_length_path(const wchar_t *path, wchar_t (&buffer)[WINDOWS_TEXT_MAX + 1])
{
    if (verbatim(path))
        return path;
    // The full path (absolute, \ for /, no . or ..) goes in after room for
    // the longest prefix, \\?\UNC, which takes the place of a UNC path's
    // first backslash.
    constexpr std::size_t room = 6;
    constexpr DWORD size = WINDOWS_TEXT_MAX + 1 - room;
    wchar_t *full = buffer + room;
    const DWORD n = GetFullPathNameW(path, size, full, nullptr);
    if (n < MAX_PATH || n >= size) // short enough, or no full form
        return path;
    if (full[0] == L'\\' && full[1] == L'\\' && (full[2] == L'?' || full[2] == L'.') &&
        full[3] == L'\\') {
        full[2] = L'?'; // \\.\C:\... -> \\?\C:\..., made full already
        return full;
    }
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
    // file, and UTF-8 cannot carry a lone surrogate.
    const wchar_t *name = extended_length_path(path, long_form);
    // Shared as the C runtime's fopen shares it: others may read and write
    // the file meanwhile.
    const HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A folder, which Windows refuses to open, is a file with no header,
        // as on POSIX.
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
