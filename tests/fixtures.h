// Test fixtures made from header bytes.
#ifndef KESTRUM_TESTS_FIXTURES_H
#define KESTRUM_TESTS_FIXTURES_H

#include "tga/tga_header.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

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

inline std::string as_string(const TgaHeaderBytes &b)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): bytes as chars
    return std::string(reinterpret_cast<const char *>(b.data()), b.size());
}

inline bool write_file(const std::string &path, const std::string &content)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    return std::fclose(f) == 0 && ok;
}

// The whole content of a file; false if it cannot be opened.
inline bool read_file(const std::string &path, std::string &content)
{
    std::FILE *in = std::fopen(path.c_str(), "rb");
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
    std::string content;
    return read_file(from, content) && write_file(to, content) && chmod(to.c_str(), 0755) == 0;
}

// A fresh directory for one test's files, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        const char *base = std::getenv("TMPDIR");
        std::string tmpl =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kestrum-test-XXXXXX";
        if (mkdtemp(tmpl.data()) != nullptr)
            path_ = tmpl;
    }
    ~TempDir()
    {
        if (!path_.empty())
            nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    TempDir(TempDir &&) = delete;
    TempDir &operator=(TempDir &&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    static int remove_entry(const char *p, const struct stat * /*sb*/, int /*type*/,
                            struct FTW * /*ftw*/)
    {
        return ::remove(p);
    }
    std::string path_;
};

#endif
