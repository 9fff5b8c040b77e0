// The Windows side of the tests' file system: a path is UTF-16, in its
// extended-length form where it is absolute.
#include "files.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

void remove_tree(const std::wstring &path)
{
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                remove_tree(path + L"\\" + name);
            else
                DeleteFileW((path + L"\\" + name).c_str());
        } while (FindNextFileW(h, &found) != 0);
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}

} // namespace

std::filesystem::path fs_path(const std::string &utf8)
{
    std::filesystem::path p = utf16(utf8);
    p.make_preferred();
    // The extended-length form is taken as it stands: . and .. are gone
    // from it first, as Windows takes them out of any other path.
    if (p.is_absolute() && p.native().rfind(L"\\\\?\\", 0) != 0)
        p = L"\\\\?\\" + p.lexically_normal().native();
    return p;
}

std::FILE *open_file(const std::string &path, const char *mode)
{
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(fs_path(path).c_str(), wide_mode.c_str());
}

void remove_folder(const std::string &path)
{
    remove_tree(fs_path(path).native());
}

int lowest_free_fd()
{
    const int fd = _open("NUL", _O_RDONLY);
    _close(fd);
    return fd;
}
