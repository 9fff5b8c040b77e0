// The file system as the tests use it, on POSIX and Windows alike: paths
// in UTF-8, whole files, a temporary folder of a test's own.
#ifndef KESTRUM_TESTS_FILES_H
#define KESTRUM_TESTS_FILES_H

#include "platform/path.h"
#include "utf.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <type_traits>

#ifdef _WIN32
#include <windows.h>
#endif

// A path given in UTF-8, as the file system takes it: on Windows in its
// extended-length form where it is absolute, so that a path of any length
// is made and read as kestrum opens it. Its c_str() is what the probe
// takes, the system's own form.
static_assert(std::is_same_v<std::filesystem::path::value_type, PathChar>);
inline std::filesystem::path fs_path(const std::string &utf8)
{
#ifdef _WIN32
    std::filesystem::path p = utf16(utf8);
    p.make_preferred();
    // The extended-length form is taken as it stands: . and .. are gone
    // from it first, as Windows takes them out of any other path.
    if (p.is_absolute() && p.native().rfind(L"\\\\?\\", 0) != 0)
        p = L"\\\\?\\" + p.lexically_normal().native();
    return p;
#else
    return utf8;
#endif
}

inline std::FILE *open_file(const std::string &path, const char *mode)
{
#ifdef _WIN32
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(fs_path(path).c_str(), wide_mode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

inline bool make_dir(const std::string &path)
{
    std::error_code ec;
    return std::filesystem::create_directory(fs_path(path), ec);
}

inline bool write_file(const std::string &path, const std::string &content)
{
    std::FILE *f = open_file(path, "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    return std::fclose(f) == 0 && ok;
}

// The whole content of a file; false if it cannot be opened.
inline bool read_file(const std::string &path, std::string &content)
{
    std::FILE *in = open_file(path, "rb");
    if (in == nullptr)
        return false;
    content.clear();
    std::array<char, 65536> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0)
        content.append(buf.data(), n);
    std::fclose(in);
    return true;
}

// A copy of an executable that any user may run.
inline bool copy_executable(const std::string &from, const std::string &to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy_file(fs::u8path(from), fs::u8path(to), fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::permissions(fs::u8path(to), static_cast<fs::perms>(0755), ec);
    return !ec;
}

// The folder at path and all that is in it. On Windows each entry goes by
// its extended-length form: MinGW's std::filesystem::remove_all leaves a
// tree whose paths pass 260 characters behind.
#ifdef _WIN32
inline void remove_tree(const std::wstring &path)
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

inline void remove_folder(const std::string &path)
{
    remove_tree(fs_path(path).native());
}
#else
inline void remove_folder(const std::string &path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}
#endif

// A fresh directory for one test's files, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        std::random_device random;
        for (int tries = 0; !ec && tries < 100 && path_.empty(); ++tries) {
            const fs::path p = base / ("kestrum-test-" + std::to_string(random()));
            if (fs::create_directory(p, ec))
                path_ = p.u8string();
        }
    }
    ~TempDir()
    {
        if (!path_.empty())
            remove_folder(path_);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    TempDir(TempDir &&) = delete;
    TempDir &operator=(TempDir &&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

#endif
