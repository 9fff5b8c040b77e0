// Test fixtures made from header bytes, for POSIX and Windows alike.
#ifndef KESTRUM_TESTS_FIXTURES_H
#define KESTRUM_TESTS_FIXTURES_H

#include "platform/path.h"
#include "tga/tga_header.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <type_traits>

// An uncompressed true-colour header with the given size and depth.
inline TgaHeaderBytes tga_header(unsigned width, unsigned height, unsigned depth)
{
    TgaHeaderBytes b{};
    b[2] = 2;
    b[12] = static_cast<std::uint8_t>(width & 0xFF);
    b[13] = static_cast<std::uint8_t>(width >> 8);
    b[14] = static_cast<std::uint8_t>(height & 0xFF);
    b[15] = static_cast<std::uint8_t>(height >> 8);
    b[16] = static_cast<std::uint8_t>(depth);
    return b;
}

// s, n times over: a long name for the cases that test lengths.
inline std::string repeated(const std::string &s, std::size_t n)
{
    std::string r;
    for (std::size_t i = 0; i < n; ++i)
        r += s;
    return r;
}

inline std::string as_string(const TgaHeaderBytes &b)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): bytes as chars
    return std::string(reinterpret_cast<const char *>(b.data()), b.size());
}

// A path given in UTF-8, as the file system takes it: on Windows in its
// extended-length form where it is absolute, so that a path of any length
// is made and read as kestrum opens it. Its c_str() is what the probe
// takes, the system's own form.
static_assert(std::is_same_v<std::filesystem::path::value_type, PathChar>);
inline std::filesystem::path fs_path(const std::string &utf8)
{
    std::filesystem::path p = std::filesystem::u8path(utf8);
#ifdef _WIN32
    p.make_preferred();
    if (p.is_absolute() && p.native().rfind(L"\\\\?\\", 0) != 0)
        p = L"\\\\?\\" + p.native();
#endif
    return p;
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
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(std::filesystem::u8path(path_), ec);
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
