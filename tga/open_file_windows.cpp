#include "open_file.h"

#include <windows.h>

namespace {

// The longest path Windows takes at all, in UTF-16 units.
wchar_t wide_path[32768];

} // namespace

std::FILE *open_for_reading(const char *path)
{
    // The UTF-16 name opens any file on any Windows; the narrow fopen goes
    // through the ANSI code page, which older Windows cannot set to UTF-8.
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide_path,
                            sizeof wide_path / sizeof *wide_path) == 0)
        return nullptr;
    // Binary mode, so that CR LF and 0x1A are read as they stand.
    return _wfopen(wide_path, L"rb");
}
