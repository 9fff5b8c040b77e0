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

#include <fcntl.h>
#ifdef _WIN32
#include <io.h> // the POSIX names: open, read, lseek, close
#include <process.h>
#else
#include <unistd.h>
#define O_BINARY 0
#endif

namespace {

// The probed file and the two files that stand for its streams, one set
// per process, so that parallel fuzzing jobs keep apart. The streams stay
// open from run to run: each run writes from the start and is read back
// up to where it stopped. They are in the current folder, under names of
// ASCII alone, so that the path the probe is given (PathChar: UTF-16 on
// Windows) is the same name unit for unit.
std::string file_path, out_path, err_path;
std::basic_string<PathChar> probed;
int out_stream = -1;
int err_stream = -1;

void fail(const char *what)
{
    std::fprintf(stderr, "probe_fuzz: %s\n", what);
    std::abort();
}

// Binary, so that the bytes compared are the bytes written.
int open_stream(const std::string &path)
{
    return open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_BINARY, 0600);
}

void remove_files()
{
    close(out_stream);
    close(err_stream);
    for (const std::string *p : {&file_path, &out_path, &err_path})
        std::remove(p->c_str());
}

// What the run wrote to one stream, read back from its file, which is
// then ready for the next run.
std::string contents(int stream)
{
    std::string text(static_cast<std::size_t>(lseek(stream, 0, SEEK_CUR)), '\0');
    lseek(stream, 0, SEEK_SET);
    if (read(stream, text.data(), static_cast<unsigned>(text.size())) !=
        static_cast<int>(text.size()))
        fail("cannot read a stream back");
    lseek(stream, 0, SEEK_SET);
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
    file_path = "kestrum-fuzz-" + std::to_string(getpid()) + ".tga";
    probed.assign(file_path.begin(), file_path.end());
    out_path = file_path + ".out";
    err_path = file_path + ".err";
    out_stream = open_stream(out_path);
    err_stream = open_stream(err_path);
    if (out_stream < 0 || err_stream < 0)
        fail("cannot open the stream files");
    std::atexit(remove_files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::FILE *f = std::fopen(file_path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        fail("cannot write the probed file");

    static const PathChar program[] = {'k', 'e', 's', 't', 'r', 'u', 'm', '\0'};
    const PathChar *argv[] = {program, probed.c_str(), nullptr};
    const int status = run_probe(2, argv, out_stream, err_stream);
    const std::string o = contents(out_stream);
    const std::string e = contents(err_stream);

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
    if (depth < 24) {
        check(status == 2 && o.empty(), "a low depth is refused, status 2", o, e);
        check(e.rfind("Wrong bitdepth (", 0) == 0 && ends_with(e, ") : " + file_path + "\n") &&
                  std::strtol(e.c_str() + std::strlen("Wrong bitdepth ("), nullptr, 10) ==
                      static_cast<long>(depth),
              "the refusal carries the depth and the path", o, e);
        return 0;
    }
    check(status == (small ? 1 : 0), "status 1 for a small image, 0 for one that is not", o, e);
    const std::string size_text =
        "(" + std::to_string(width) + "," + std::to_string(height) + ")\n";
    check(o.rfind(file_path + (small ? " is small" : " is not small"), 0) == 0 &&
              ends_with(o, " tgafile " + size_text),
          "the verdict line carries the path, the decoded width and height", o, e);
    return 0;
}
