// Fuzz target: arbitrary bytes as the content of the probed file, run
// through the same code as the tool, with the verdict checked against the
// header bytes themselves rather than only for surviving. libFuzzer drives
// it in the fuzz build; replay.cpp runs the seeds through it in every test
// build, on every platform.
#include "probe/probe.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

// The probed file and the two files that stand for its streams, one set
// per process, so that parallel fuzzing jobs keep apart. The streams stay
// open from run to run: each run writes from the start and is read back
// up to where it stopped.
std::string file_path, out_path, err_path;
std::FILE *out_stream = nullptr;
std::FILE *err_stream = nullptr;

void fail(const char *what)
{
    std::fprintf(stderr, "probe_fuzz: %s\n", what);
    std::abort();
}

std::string scratch_folder()
{
#ifdef _WIN32
    const char *v = std::getenv("TEMP");
    return v != nullptr && *v != '\0' ? v : ".";
#else
    const char *v = std::getenv("TMPDIR");
    return v != nullptr && *v != '\0' ? v : "/tmp";
#endif
}

void remove_files()
{
    std::fclose(out_stream);
    std::fclose(err_stream);
    for (const std::string *p : {&file_path, &out_path, &err_path})
        std::remove(p->c_str());
}

// What the run wrote to one stream, read back from its file, which is
// then ready for the next run.
std::string contents(std::FILE *stream)
{
    std::fflush(stream);
    std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
    std::rewind(stream);
    if (std::fread(text.data(), 1, text.size(), stream) != text.size())
        fail("cannot read a stream back");
    std::rewind(stream);
#ifdef _WIN32
    // A Windows line ends in CR LF, as a text-mode stream would write it.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
#endif
    return text;
}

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
    file_path = scratch_folder() + "/kestrum-fuzz-" + std::to_string(getpid()) + ".tga";
    out_path = file_path + ".out";
    err_path = file_path + ".err";
    // Binary, so that the bytes compared are the bytes written.
    out_stream = std::fopen(out_path.c_str(), "w+b");
    err_stream = std::fopen(err_path.c_str(), "w+b");
    if (out_stream == nullptr || err_stream == nullptr)
        fail("cannot open the stream files");
    std::atexit(remove_files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::FILE *f = std::fopen(file_path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        fail("cannot write the probed file");

    const char *argv[] = {"kestrum", file_path.c_str(), nullptr};
    const int status = run_probe(2, argv, out_stream, err_stream);
    const std::string o = contents(out_stream);
    const std::string e = contents(err_stream);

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
