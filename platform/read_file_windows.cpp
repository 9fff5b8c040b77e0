#include "platform/open_file.h"
#include "platform/windows_limits.h"

#include <cwchar>

#include <windows.h>

namespace {

// The longest path Windows takes at all, and its NUL.
wchar_t wide_path[WINDOWS_TEXT_MAX + 1];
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

namespace {

// The path as Windows takes it, of any length, or nullptr.
const wchar_t *windows_path(const char *path)
{
    // The UTF-16 name opens any file on any Windows; the narrow fopen goes
    // through the ANSI code page, which older Windows cannot set to UTF-8.
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide_path, WINDOWS_TEXT_MAX + 1) == 0)
        return nullptr;
    return extended_length_path(wide_path, long_form, WINDOWS_TEXT_MAX + 1);
}

} // namespace

std::FILE *open_for_reading(const char *path)
{
    const wchar_t *name = windows_path(path);
    if (name == nullptr)
        return nullptr;
    // Binary mode, so that CR LF and 0x1A are read as they stand.
    std::FILE *f = _wfopen(name, L"rb");
    if (f != nullptr)
        std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

bool names_folder(const char *path)
{
    const wchar_t *name = windows_path(path);
    if (name == nullptr)
        return false;
    const DWORD attributes = GetFileAttributesW(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
