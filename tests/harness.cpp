#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What here() and pipe() put where the folder goes, for resolved() to
// find.
constexpr char HERE[] = "\x01HERE\x01";
constexpr char PIPE[] = "\x01PIPE\x01";

} // namespace

std::string here(const std::string &path)
{
    return HERE + path;
}

std::string pipe(const std::string &name)
{
    return PIPE + name;
}

File folder(const std::string &path)
{
    return {path, "", File::Folder};
}

File fifo(const std::string &path)
{
    return {path, "", File::Fifo};
}

File fed(const std::string &path, const std::string &bytes, std::vector<std::size_t> pieces,
         bool held_open)
{
    return {path, bytes, File::Fed, std::move(pieces), held_open};
}

File sparse(const std::string &path, const std::string &bytes, long long size)
{
    return {path, bytes, File::Sparse, {}, false, size};
}

File held_for_writing(const std::string &path, const std::string &bytes)
{
    return {path, bytes, File::HeldForWriting};
}

Line out(std::string text)
{
    return {false, std::move(text)};
}

Line err(std::string text)
{
    return {true, std::move(text)};
}

void expect_exit(const Result &r, int status)
{
    EXPECT_FALSE(r.timed_out) << "hung";
    EXPECT_EQ(r.signal, 0) << "killed by a signal";
    EXPECT_EQ(r.status, status);
}

void expect_bytes(const char *what, const std::string &got, const std::string &want)
{
    if (got == want)
        return;
    if (got.size() + want.size() < 400) {
        ADD_FAILURE() << what << " got\n  " << testing::PrintToString(got)
                      << "\nwhere it should get\n  " << testing::PrintToString(want);
        return;
    }
    const auto at = static_cast<std::size_t>(
        std::mismatch(got.begin(),
                      got.begin() + static_cast<long>(std::min(got.size(), want.size())),
                      want.begin())
            .first -
        got.begin());
    const std::size_t from = at > 20 ? at - 20 : 0;
    ADD_FAILURE() << what << " got " << got.size() << " bytes where it should get " << want.size()
                  << "; from byte " << from << ", the first that differs being " << at << ":\n  "
                  << testing::PrintToString(got.substr(std::min(from, got.size()), 60))
                  << "\nwhere it should get\n  "
                  << testing::PrintToString(want.substr(std::min(from, want.size()), 60));
}

std::string sent(const std::string &text)
{
    std::string bytes;
    for (const char c : text + "\n") {
        if (c == '\n' && WINDOWS)
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

namespace {

// What a terminal shows of a line, each LF a CR LF. wine 8's console draws
// each half of a UTF-16 surrogate pair as U+FFFD, where a real console
// draws the code point: two of them still show that the tool wrote the
// pair, not the four UTF-8 bytes.
std::string on_screen(const std::string &text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            shown += "\r\n";
        } else if (static_cast<unsigned char>(text[i]) >= 0xF0 && under_wine()) {
            shown += "\uFFFD\uFFFD";
            i += 3;
        } else {
            shown += text[i];
        }
    }
    return shown + "\r\n";
}

// pipe(...) in s made this program's named pipe, and here(...) the
// folder, with on Windows a backslash for each slash.
std::string resolved(std::string s, const std::string &folder)
{
    if (const std::size_t at = s.find(PIPE); at != std::string::npos)
        s.replace(at, sizeof PIPE - 1,
                  "\\\\.\\pipe\\kestrum-e2e-" + std::to_string(process_id()) + "-");
    const std::size_t at = s.find(HERE);
    if (at == std::string::npos)
        return s;
    s.replace(at, sizeof HERE - 1, folder + "/");
    if (WINDOWS)
        std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

// What holds the other end of a row's file while the tool runs.
struct OtherEnd {
    std::unique_ptr<PipeWriter> writer{};
#ifdef _WIN32
    std::unique_ptr<HeldForWriting> held{};
#endif
};

// Why a row's file could not be made, and whether the test then skips.
struct Unmade {
    bool skip;
    std::string why;
};

#ifdef _WIN32
// The file f, with the folders on its path, made in folder: in the
// extended-length form (fs_path), which takes a path of any length.
std::optional<Unmade> make(const File &f, const std::string &folder, OtherEnd &other)
{
    if (f.kind == File::Fed) { // a named pipe, \\.\pipe\..., in no folder
        other.writer =
            std::make_unique<PipeWriter>(resolved(f.path, folder), f.bytes, f.pieces, f.held_open);
        if (!other.writer->ok())
            return Unmade{false, "cannot make the named pipe " + f.path};
        return std::nullopt;
    }
    const std::string path = folder + "/" + f.path;
    for (std::size_t end = f.path.find_first_of("/\\"); end != std::string::npos;
         end = f.path.find_first_of("/\\", end + 1))
        make_dir(folder + "/" + f.path.substr(0, end));
    switch (f.kind) {
    case File::Folder:
        if (!make_dir(path))
            return Unmade{false, "cannot make the folder " + f.path};
        return std::nullopt;
    case File::Fed:
    case File::Fifo:
        return Unmade{false, "there are no FIFOs on Windows"};
    case File::Bytes:
    case File::Sparse:
    case File::HeldForWriting:
        break;
    }
    if (!write_file(path, f.bytes)) {
        // wine 8 turns a path into UTF-8 for the Unix file system, which
        // refuses a lone surrogate: CreateFileW says there is no such file.
        const std::wstring name = utf16(f.path);
        const bool lone = std::any_of(name.begin(), name.end(),
                                      [](wchar_t c) { return c >= 0xD800 && c <= 0xDFFF; });
        if (lone && under_wine())
            return Unmade{true, "wine cannot hold a file whose name holds a lone surrogate"};
        return Unmade{false, "cannot make " + f.path};
    }
    if (f.kind == File::Sparse) {
        std::error_code ec;
        std::filesystem::resize_file(fs_path(path), static_cast<std::uintmax_t>(f.size), ec);
        if (ec)
            return Unmade{true, "this file system cannot hold a file of " + std::to_string(f.size) +
                                    " bytes: " + ec.message()};
    }
    if (f.kind == File::HeldForWriting) {
        other.held = std::make_unique<HeldForWriting>(path);
        if (!other.held->ok())
            return Unmade{false, "cannot hold " + f.path + " open for writing"};
    }
    return std::nullopt;
}
#else
// The file f, with the folders on its path, made in folder: each relative
// to the last, so that the path may be longer than an absolute path can
// be (PATH_MAX).
std::optional<Unmade> make(const File &f, const std::string &folder, OtherEnd &other)
{
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t from = 0;
    for (std::size_t end = f.path.find('/'); dir >= 0 && end != std::string::npos;
         end = f.path.find('/', from)) {
        const std::string name = f.path.substr(from, end - from);
        mkdirat(dir, name.c_str(), 0755);
        const int next = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(dir);
        dir = next;
        from = end + 1;
    }
    if (dir < 0)
        return Unmade{false, "cannot make the folders of " + f.path};
    const char *name = f.path.c_str() + from;
    int made = -1;
    switch (f.kind) {
    case File::Folder:
        made = mkdirat(dir, name, 0755);
        break;
    case File::Fifo:
    case File::Fed: // by its whole path: macOS before 13 has no mkfifoat
        made = mkfifo((folder + "/" + f.path).c_str(), 0644);
        break;
    case File::Bytes:
    case File::Sparse:
    case File::HeldForWriting: {
        const int fd = openat(dir, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            break;
        const bool written =
            write(fd, f.bytes.data(), f.bytes.size()) == static_cast<ssize_t>(f.bytes.size());
        const bool holed = written && (f.kind != File::Sparse || ftruncate(fd, f.size) == 0);
        const int error = errno;
        close(fd);
        close(dir);
        if (written && !holed)
            return Unmade{true, "this file system cannot hold a file of " + std::to_string(f.size) +
                                    " bytes: " + std::strerror(error)};
        if (!written)
            return Unmade{false, "cannot write " + f.path + ": " + std::strerror(error)};
        return std::nullopt;
    }
    }
    const int error = errno;
    close(dir);
    // A file system may refuse a name that is not UTF-8, as macOS's APFS
    // does; the rows that need such a file then skip.
    if (made != 0 && error == EILSEQ)
        return Unmade{true, "this file system takes only UTF-8 names"};
    if (made != 0)
        return Unmade{false, "cannot make " + f.path + ": " + std::strerror(error)};
    if (f.kind == File::Fed) {
        other.writer =
            std::make_unique<PipeWriter>(folder + "/" + f.path, f.bytes, f.pieces, f.held_open);
        if (!other.writer->ok())
            return Unmade{false, "cannot start the FIFO's writer"};
    }
    return std::nullopt;
}
#endif

// One run of a row's arguments in a fresh folder, where its file is made
// first: what it left, and the folder's path; nothing where the file could
// not be made, the test then skipped or failed, saying why.
struct Run {
    Result result;
    std::string folder;
};

void report(const Unmade &why)
{
    if (why.skip)
        GTEST_SKIP() << why.why;
    ADD_FAILURE() << why.why;
}

std::optional<Run> run_in_a_folder(const File &file, const std::vector<std::string> &args, Sink out,
                                   Sink err)
{
    const TempDir dir;
    if (!dir.ok()) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return std::nullopt;
    }
    OtherEnd other;
    if (!file.path.empty()) {
        if (const std::optional<Unmade> why = make(file, dir.path(), other)) {
            report(*why);
            return std::nullopt;
        }
    }
    Launch l;
    for (const std::string &arg : args)
        l.args.push_back(resolved(arg, dir.path()));
    l.out = out;
    l.err = err;
    return Run{run_child(dir.path(), l), dir.path()};
}

// The stream a row's line goes to and the other, as a run's sinks.
struct Sinks {
    Sink line, other;
};

std::optional<Run> run_row(const Row &row, Sinks sinks)
{
    return row.line.on_err ? run_in_a_folder(row.file, row.args, sinks.other, sinks.line)
                           : run_in_a_folder(row.file, row.args, sinks.line, sinks.other);
}

const std::string &line_stream(const Row &row, const Result &r)
{
    return row.line.on_err ? r.err : r.out;
}

const std::string &other_stream(const Row &row, const Result &r)
{
    return row.line.on_err ? r.out : r.err;
}

const char *line_name(const Row &row)
{
    return row.line.on_err ? "stderr" : "stdout";
}

const char *other_name(const Row &row)
{
    return row.line.on_err ? "stdout" : "stderr";
}

// Sizes, not bytes, on failure: a line may be 100 kB long.
std::string sizes(const std::vector<std::string> &writes)
{
    std::string s = std::to_string(writes.size()) + " writes:";
    for (const std::string &w : writes)
        s += " " + std::to_string(w.size());
    return s;
}

// One run, the line's stream to a pipe or a file: the status, the line
// byte for byte, and nothing from the other stream, which may be the
// terminal.
void expect_sent(const Row &row, Sinks sinks)
{
    const std::optional<Run> run = run_row(row, sinks);
    if (!run)
        return;
    expect_exit(run->result, row.status);
    expect_bytes(line_name(row), line_stream(row, run->result),
                 sent(resolved(row.line.text, run->folder)));
    if (sinks.other == Sink::Terminal)
        expect_bytes("the terminal", run->result.terminal, "");
    else
        expect_bytes(other_name(row), other_stream(row, run->result), "");
}

} // namespace

void expect_through_pipes(const Row &row)
{
    {
        SCOPED_TRACE("both streams to pipes");
        expect_sent(row, {Sink::Capture, Sink::Capture});
    }
    // Each line is one write, whatever its length: probes run in parallel
    // on one pipe then never cut into each other's lines. A SOCK_SEQPACKET
    // sink keeps the writes apart, as a pipe does not. A writer cuts a line,
    // if at all, where a buffer of its ends, and the smallest a C library
    // uses is 1,024 bytes: the rows whose line is as long, or is two lines,
    // run so.
    const bool could_be_cut =
        row.line.text.size() >= 1024 || row.line.text.find('\n') != std::string::npos;
    if (!could_be_cut || !writes_sink_available())
        return;
    SCOPED_TRACE("both streams to sinks that keep each write apart");
    const std::optional<Run> run = run_row(row, {Sink::Writes, Sink::Writes});
    if (!run)
        return;
    const Result &r = run->result;
    expect_exit(r, row.status);
    const std::vector<std::string> one{sent(resolved(row.line.text, run->folder))};
    const std::vector<std::string> &line_writes = row.line.on_err ? r.err_writes : r.out_writes;
    const std::vector<std::string> &other_writes = row.line.on_err ? r.out_writes : r.err_writes;
    EXPECT_TRUE(line_writes == one) << line_name(row) << " had " << sizes(line_writes)
                                    << ", where it should have one of " << one[0].size();
    EXPECT_TRUE(other_writes.empty()) << other_name(row) << " had " << sizes(other_writes);
}

void expect_on_a_terminal(const Row &row)
{
    {
        SCOPED_TRACE(std::string(line_name(row)) + " to a file, " + other_name(row) +
                     " on a terminal");
        expect_sent(row, {Sink::File, Sink::Terminal});
    }
    SCOPED_TRACE(std::string(line_name(row)) + " on a terminal, " + other_name(row) + " to a pipe");
    const std::optional<Run> run = run_row(row, {Sink::Terminal, Sink::Capture});
    if (!run)
        return;
    expect_exit(run->result, row.status);
    const std::string &shown = row.shown.empty() ? row.line.text : row.shown;
    expect_bytes("the terminal", run->result.terminal, on_screen(resolved(shown, run->folder)));
    expect_bytes(other_name(row), other_stream(row, run->result), "");
}

void expect_status_stands(const LostRow &row)
{
#ifndef _WIN32
    if (row.sink == Sink::DevFull && access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "there is no /dev/full here (macOS has none)";
#endif
    const std::optional<Run> run = run_in_a_folder(row.file, row.args, row.sink, row.sink);
    if (run)
        expect_exit(run->result, row.status);
}
