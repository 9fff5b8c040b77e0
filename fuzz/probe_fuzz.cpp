// libFuzzer target: arbitrary bytes as the content of the probed file, run
// through the same code as the tool, with the verdict checked against the
// header bytes themselves rather than only for surviving.
#include "app/probe.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

std::string file_path;

// What a run wrote to one stream.
struct Capture {
    char *data = nullptr;
    std::size_t size = 0;
    std::FILE *stream = open_memstream(&data, &size);

    Capture() = default;
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;
    Capture(Capture &&) = delete;
    Capture &operator=(Capture &&) = delete;

    std::string text() const
    {
        std::fflush(stream);
        return std::string(data, size);
    }
    ~Capture()
    {
        std::fclose(stream);
        std::free(data); // NOLINT(cppcoreguidelines-no-malloc): open_memstream allocates it
    }
};

void check(bool ok, const char *what, const std::string &out, const std::string &err)
{
    if (ok)
        return;
    std::fprintf(stderr, "invariant broken: %s\nstdout: [%s]\nstderr: [%s]\n", what, out.c_str(),
                 err.c_str());
    std::abort();
}

bool ends_with(const std::string &s, const std::string &tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    char name[] = "/tmp/kestrum-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        std::abort();
    close(fd);
    file_path = name;
    std::atexit([] { unlink(file_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::FILE *f = std::fopen(file_path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();

    Capture out;
    Capture err;
    const char *argv[] = {"kestrum", file_path.c_str(), nullptr};
    const int status = run_probe(2, argv, out.stream, err.stream);
    const std::string o = out.text();
    const std::string e = err.text();

    check(status >= 0 && status <= 2, "status is 0, 1 or 2", o, e);
    check(o.empty() != e.empty(), "exactly one stream written", o, e);
    check(ends_with(o + e, "\n") && (o + e).find('\n') == (o + e).size() - 1,
          "one line, ending in a line feed", o, e);

    if (size < TGA_HEADER_SIZE) {
        check(status == 0 && e == "KESTRUM: error reading from " + file_path + "\n",
              "a short file is a read failure", o, e);
        return 0;
    }
    const unsigned width = data[12] | (data[13] << 8);
    const unsigned height = data[14] | (data[15] << 8);
    const unsigned depth = data[16];
    const bool small = depth >= 24 && width <= 32 && height <= 32;
    check((status == 1) == small, "status 1 exactly for a small image", o, e);
    if (depth < 24) {
        check(status == 2 && o.empty(), "a low depth is refused", o, e);
        check(e.rfind("Wrong bitdepth (", 0) == 0 && ends_with(e, ") : " + file_path + "\n") &&
                  std::strtol(e.c_str() + std::strlen("Wrong bitdepth ("), nullptr, 10) ==
                      static_cast<long>(depth),
              "the refusal carries the depth and the path", o, e);
        return 0;
    }
    const std::string size_text =
        "(" + std::to_string(width) + "," + std::to_string(height) + ")\n";
    check(o.rfind(file_path + (small ? " is small" : " is not small"), 0) == 0 &&
              ends_with(o, " tgafile " + size_text),
          "the verdict line carries the path, the decoded width and height", o, e);
    return 0;
}
