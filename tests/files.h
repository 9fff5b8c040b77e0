// The file system as the tests use it, on POSIX and Windows alike: paths
// in UTF-8, whole files, a temporary folder of a test's own. The
// platform's side of it is files_posix.cpp or files_windows.cpp.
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

// A path given in UTF-8, as the file system takes it: on Windows in its
// extended-length form where it is absolute, so that a path of any length
// is made and read as kestrum opens it. Its c_str() is what the probe
// takes, the system's own form.
static_assert(std::is_same_v<std::filesystem::path::value_type, PathChar>);
std::filesystem::path fs_path(const std::string &utf8);

std::FILE *open_file(const std::string &path, const char *mode);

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
void remove_folder(const std::string &path);

// The lowest descriptor number free now; a leaked handle would take it.
int lowest_free_fd();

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
