// The tool as scripts see it: a child process, its exit status and the
// exact bytes on its two streams.
//
// KESTRUM_BIN names the binary under test. KESTRUM_RUNNER, when set, is a
// program that runs it (wine for kestrum.exe); a binary ending in ".exe" is
// taken for a Windows build, whose lines may end in CR LF and which skips
// the cases that only mean something on POSIX.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

const std::string USAGE = "KESTRUM: usage kestrum filename\n"
                          "Returns 1 if small (32x32 or less), else returns 0\n";

std::string env_or_empty(const char *name)
{
    const char *v = std::getenv(name);
    return v != nullptr ? v : "";
}

bool target_is_windows()
{
    const std::string bin = env_or_empty("KESTRUM_BIN");
    return bin.size() >= 4 && bin.compare(bin.size() - 4, 4, ".exe") == 0;
}

// qemu-user gives the program the argv[0] named in QEMU_ARGV0; other
// runners give it their own idea of the program name.
bool runner_is_qemu()
{
    const std::string runner = env_or_empty("KESTRUM_RUNNER");
    const std::size_t name = runner.rfind('/') + 1; // 0 when there is no folder
    return runner.compare(name, 5, "qemu-") == 0;
}

#define SKIP_ON_WINDOWS(why)                                                                       \
    do {                                                                                           \
        if (target_is_windows())                                                                   \
            GTEST_SKIP() << "not run against a Windows build: " << (why);                          \
    } while (0)

// Where a child's standard output or error goes.
enum class Sink { Capture, DevFull, Closed, NoReader };

struct Launch {
    std::vector<std::string> args; // after the program name
    Sink out = Sink::Capture;
    Sink err = Sink::Capture;
    const char *argv0 = nullptr; // default: the binary's path
    bool unprivileged = false;   // run as nobody when we are root
    std::string bin{};           // default: KESTRUM_BIN
};

struct Result {
    int status = -1; // exit status, when it exited
    int signal = 0;  // the signal that killed it, if one did
    bool timed_out = false;
    std::string out, err;
};

double now_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Exit statuses of a child that never got as far as the tool.
constexpr int CANNOT_DROP_ROOT = 126;
constexpr int CANNOT_REACH_BINARY = 124;

void drop_to_nobody(const std::string &exe)
{
    if (geteuid() != 0)
        return;
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        _exit(CANNOT_DROP_ROOT);
    if (access(exe.c_str(), X_OK) != 0)
        _exit(CANNOT_REACH_BINARY);
}

void attach(Sink sink, int pipe_write_end, int target_fd)
{
    switch (sink) {
    case Sink::Capture:
    case Sink::NoReader:
        dup2(pipe_write_end, target_fd);
        break;
    case Sink::DevFull: {
        const int fd = open("/dev/full", O_WRONLY);
        dup2(fd, target_fd);
        break;
    }
    case Sink::Closed:
        close(target_fd);
        break;
    }
}

// Pipes for a sink: both ends for Capture, only the write end for NoReader
// (its reader is gone before the child starts), none otherwise.
void open_pipe(Sink sink, int p[2])
{
    p[0] = p[1] = -1;
    if (sink != Sink::Capture && sink != Sink::NoReader)
        return;
    if (pipe2(p, O_CLOEXEC) != 0)
        return;
    if (sink == Sink::NoReader) {
        close(p[0]);
        p[0] = -1;
    }
}

Result run_kestrum(const std::string &cwd, const Launch &l)
{
    const std::string bin = l.bin.empty() ? env_or_empty("KESTRUM_BIN") : l.bin;
    const std::string runner = env_or_empty("KESTRUM_RUNNER");

    std::vector<std::string> words;
    if (!runner.empty())
        words.push_back(runner);
    words.push_back(bin);
    words.insert(words.end(), l.args.begin(), l.args.end());
    std::vector<char *> argv;
    argv.reserve(words.size() + 1);
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string exe = words[0];
    std::string argv0 = l.argv0 != nullptr ? l.argv0 : exe;
    argv[0] = argv0.data();
    const bool qemu_argv0 = l.argv0 != nullptr && runner_is_qemu();

    int outp[2];
    int errp[2];
    open_pipe(l.out, outp);
    open_pipe(l.err, errp);

    Result run;
    const pid_t pid = fork();
    if (pid == 0) {
        // The verdict must not rest on a SIGPIPE disposition inherited
        // from whoever runs the tests.
        signal(SIGPIPE, SIG_DFL);
        if (chdir(cwd.c_str()) != 0)
            _exit(125);
        if (qemu_argv0)
            setenv("QEMU_ARGV0", l.argv0, 1);
        if (l.unprivileged)
            drop_to_nobody(bin);
        attach(l.out, outp[1], 1);
        attach(l.err, errp[1], 2);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    for (int fd : {outp[1], errp[1]})
        if (fd >= 0)
            close(fd);

    const double deadline = now_seconds() + 30;
    pollfd fds[2] = {{outp[0], POLLIN, 0}, {errp[0], POLLIN, 0}};
    std::string *into[2] = {&run.out, &run.err};
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && now_seconds() < deadline) {
        if (poll(fds, 2, 100) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                into[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (now_seconds() >= deadline) {
            run.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            break;
        }
        usleep(1000);
    }
    for (pollfd &p : fds)
        if (p.fd >= 0)
            close(p.fd);
    if (WIFEXITED(wstatus))
        run.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus))
        run.signal = WTERMSIG(wstatus);

    if (target_is_windows())
        for (std::string *s : into)
            for (std::size_t at = s->find("\r\n"); at != std::string::npos; at = s->find("\r\n"))
                s->erase(at, 1);
    return run;
}

void expect_run(const Result &r, int status, const std::string &out, const std::string &err)
{
    EXPECT_FALSE(r.timed_out) << "hung";
    EXPECT_EQ(r.signal, 0) << "killed by a signal";
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, err);
}

// Every file the cases name, made once in a directory the children run in.
class E2e : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        ASSERT_TRUE(dir->ok());
        chmod(dir->path().c_str(), 0755); // so that nobody can look inside too
        const std::string pixels(64, '\x7F');
        const struct {
            const char *name;
            std::string content;
        } files[] = {
            {"small.tga", as_string(tga_header(32, 32, 24)) + pixels},
            {"large.tga", as_string(tga_header(33, 32, 24)) + pixels},
            {"tall.tga", as_string(tga_header(1, 65535, 32))},
            {"depth8.tga", as_string(tga_header(16, 16, 8)) + pixels},
            {"depth23.tga", as_string(tga_header(2, 2, 23))},
            {"empty.tga", ""},
            {"short.tga", as_string(tga_header(1, 1, 24)).substr(0, 17)},
            {"-x.tga", as_string(tga_header(8, 8, 32))},
            {"a b%s%n%d.tga", as_string(tga_header(4, 5, 24))},
            {"line\nbreak \xFF\xFE.tga", as_string(tga_header(6, 7, 24))},
            // CR, LF and 0x1A all over the header: any text-mode
            // translation would shift the fields or end the read early.
            {"crlf.tga", std::string("\x0D\x0A\x1A\x0D\x0A\x1A\x0D\x0A\x0D\x0A\x1A\x0D\x1A\x00"
                                     "\x0D\x00\x18\x0A",
                                     18)},
            {"secret.tga", as_string(tga_header(3, 3, 24))},
            {"テクスチャ.tga", as_string(tga_header(9, 10, 24))},
            {"Привет.tga", as_string(tga_header(11, 12, 24))},
            {"café.tga", as_string(tga_header(13, 14, 24))},
            {"sprites🎨/icon.tga", as_string(tga_header(15, 16, 24))},
            {"adir/x.tga", as_string(tga_header(17, 18, 24))},
        };
        mkdir((*dir / "adir").c_str(), 0755);
        mkdir((*dir / "sprites🎨").c_str(), 0755);
        for (const auto &f : files)
            ASSERT_TRUE(write_file(*dir / f.name, f.content)) << f.name;
        chmod((*dir / "secret.tga").c_str(), 0);
        mkfifo((*dir / "fifo").c_str(), 0644);
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    static Result run(const Launch &l) { return run_kestrum(dir->path(), l); }

    static TempDir *dir;
};
TempDir *E2e::dir = nullptr;

struct Case {
    const char *name;
    std::vector<std::string> args;
    int status;
    std::string out, err;
    const char *posix_only = nullptr;   // why a Windows build skips it
    const char *windows_only = nullptr; // why a POSIX build skips it
};

std::string open_failed(const std::string &p)
{
    return "KESTRUM: Can't open " + p + " for reading\n";
}
std::string read_failed(const std::string &p)
{
    return "KESTRUM: error reading from " + p + "\n";
}

const std::string LONG_PATH = [] {
    std::string p;
    while (p.size() <= 8192)
        p += "deep/";
    return p + "x.tga";
}();

const Case CASES[] = {
    // The six outcomes.
    {"no_argument", {}, 2, "", USAGE},
    {"two_arguments", {"small.tga", "small.tga"}, 2, "", USAGE},
    {"three_arguments", {"a", "b", "c"}, 2, "", USAGE},
    {"missing_file", {"missing.tga"}, 0, "", open_failed("missing.tga")},
    {"empty_file", {"empty.tga"}, 0, "", read_failed("empty.tga")},
    {"seventeen_bytes", {"short.tga"}, 0, "", read_failed("short.tga")},
    {"depth_8", {"depth8.tga"}, 2, "", "Wrong bitdepth (    8) : depth8.tga\n"},
    {"depth_23", {"depth23.tga"}, 2, "", "Wrong bitdepth (   23) : depth23.tga\n"},
    {"not_small", {"large.tga"}, 0, "large.tga is not small tgafile (33,32)\n", ""},
    {"height_unsigned", {"tall.tga"}, 0, "tall.tga is not small tgafile (1,65535)\n", ""},
    {"small", {"small.tga"}, 1, "small.tga is small tgafile (32,32)\n", ""},
    // The argument is a path, never an option, and is printed as given.
    {"dash_dash", {"--"}, 0, "", open_failed("--")},
    {"dash", {"-"}, 0, "", open_failed("-")},
    {"dash_h", {"-h"}, 0, "", open_failed("-h")},
    {"dash_dash_help", {"--help"}, 0, "", open_failed("--help")},
    {"dash_file", {"-x.tga"}, 1, "-x.tga is small tgafile (8,8)\n", ""},
    {"empty_argument", {""}, 0, "", open_failed("")},
    {"relative_path",
     {"./adir/../small.tga"},
     1,
     "./adir/../small.tga is small tgafile (32,32)\n",
     ""},
    {"blank_and_percent", {"a b%s%n%d.tga"}, 1, "a b%s%n%d.tga is small tgafile (4,5)\n", ""},
    {"missing_percent", {"%s%n.tga"}, 0, "", open_failed("%s%n.tga")},
    {"newline_not_utf8",
     {"line\nbreak \xFF\xFE.tga"},
     1,
     "line\nbreak \xFF\xFE.tga is small tgafile (6,7)\n",
     "",
     "Windows file names hold no line feed, and no bytes that are not UTF-8"},
    {"longer_than_path_max", {LONG_PATH}, 0, "", open_failed(LONG_PATH)},
    // Any name the user can type, printed as the UTF-8 bytes it was given.
    {"japanese", {"テクスチャ.tga"}, 1, "テクスチャ.tga is small tgafile (9,10)\n", ""},
    {"cyrillic", {"Привет.tga"}, 1, "Привет.tga is small tgafile (11,12)\n", ""},
    {"accented", {"café.tga"}, 1, "café.tga is small tgafile (13,14)\n", ""},
    {"emoji_folder", {"sprites🎨/icon.tga"}, 1, "sprites🎨/icon.tga is small tgafile (15,16)\n", ""},
    {"backslash_separator",
     {"adir\\x.tga"},
     1,
     "adir\\x.tga is small tgafile (17,18)\n",
     "",
     nullptr,
     "a backslash is part of a file name there, not a separator"},
    // Odd files.
    {"binary_mode", {"crlf.tga"}, 1, "crlf.tga is small tgafile (26,13)\n", ""},
    {"dev_zero",
     {"/dev/zero"},
     2,
     "",
     "Wrong bitdepth (    0) : /dev/zero\n",
     "there is no /dev/zero"},
    // Opening a FIFO blocks until a writer comes: a tool that opened its
    // first argument despite the second would hang here.
    {"usage_opens_nothing", {"fifo", "small.tga"}, 2, "", USAGE, "there are no FIFOs"},
};

// Test names say which case failed; the bytes of the record would not.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class Outcomes : public E2e, public testing::WithParamInterface<Case> {};

TEST_P(Outcomes, StatusAndBothStreams)
{
    const Case &c = GetParam();
    if (c.posix_only != nullptr)
        SKIP_ON_WINDOWS(c.posix_only);
    if (c.windows_only != nullptr && !target_is_windows())
        GTEST_SKIP() << "run only against a Windows build: " << c.windows_only;
    expect_run(run({c.args}), c.status, c.out, c.err);
}

INSTANTIATE_TEST_SUITE_P(Table, Outcomes, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case> &i) { return i.param.name; });

TEST_F(E2e, DirectoryIsUnreadable)
{
    const Result r = run({{"adir"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err == read_failed("adir") || r.err == open_failed("adir")) << r.err;
}

// A pipe, a FIFO or a slow network file system hands the header over in
// pieces; it counts as read only once all 18 bytes are in.
struct PiecesCase {
    const char *name;
    std::vector<std::size_t> pieces; // bytes per write, with a pause between
    int status;
    std::string out, err;
};

void PrintTo(const PiecesCase &c, std::ostream *os)
{
    *os << c.name;
}

class HeaderInPieces : public E2e, public testing::WithParamInterface<PiecesCase> {};

TEST_P(HeaderInPieces, IsGatheredWhole)
{
    SKIP_ON_WINDOWS("there are no FIFOs");
    const PiecesCase &c = GetParam();
    const std::string fifo = std::string("pieces-") + c.name;
    ASSERT_EQ(mkfifo((*dir / fifo).c_str(), 0644), 0);
    const std::string header = as_string(tga_header(32, 32, 24));
    const pid_t writer = fork();
    if (writer == 0) {
        // Blocks until the tool opens the other end.
        const int fd = open((*dir / fifo).c_str(), O_WRONLY);
        std::size_t at = 0;
        for (const std::size_t n : c.pieces) {
            if (fd < 0 || write(fd, header.data() + at, n) != static_cast<ssize_t>(n))
                _exit(1);
            at += n;
            usleep(50000);
        }
        _exit(0);
    }
    ASSERT_GT(writer, 0);
    const Result r = run({{fifo}});
    kill(writer, SIGKILL); // in case the tool never opened the FIFO
    waitpid(writer, nullptr, 0);
    expect_run(r, c.status, c.out, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeaderInPieces,
    testing::Values(
        PiecesCase{
            "three_writes", {6, 6, 6}, 1, "pieces-three_writes is small tgafile (32,32)\n", ""},
        PiecesCase{"closed_after_ten", {10}, 0, "", read_failed("pieces-closed_after_ten")}),
    [](const testing::TestParamInfo<PiecesCase> &i) { return i.param.name; });

TEST_F(E2e, DriveLetterPath)
{
    if (!target_is_windows())
        GTEST_SKIP() << "run only against a Windows build: there are no drive letters here";
    // wine maps drive Z: to the root of the file system.
    std::string path = "Z:" + (*dir / "café.tga");
    for (char &ch : path)
        if (ch == '/')
            ch = '\\';
    expect_run(run({{path}}), 1, path + " is small tgafile (13,14)\n", "");
}

TEST_F(E2e, UsageNamesTheToolWhateverItsName)
{
    if (!env_or_empty("KESTRUM_RUNNER").empty() && !runner_is_qemu())
        GTEST_SKIP() << "under KESTRUM_RUNNER the runner, not the test, sets the program name";
    Launch l;
    l.argv0 = "/usr/local/bin/renamed-probe";
    expect_run(run(l), 2, "", USAGE);
}

TEST_F(E2e, SparseFileCostsOnlyItsHeader)
{
    const std::string path = *dir / "sparse.tga";
    ASSERT_TRUE(write_file(path, as_string(tga_header(16, 16, 24))));
    if (truncate(path.c_str(), 64LL << 30) != 0)
        GTEST_SKIP() << "this file system cannot hold a 64 GiB sparse file: "
                     << std::strerror(errno);
    const double start = now_seconds();
    expect_run(run({{"sparse.tga"}}), 1, "sparse.tga is small tgafile (16,16)\n", "");
    EXPECT_LT(now_seconds() - start, 10.0) << "reading past the header?";
    remove(path.c_str());
}

TEST_F(E2e, UnreadableFileFailsToOpen)
{
    SKIP_ON_WINDOWS("permission bits do not stop a read there");
    // nobody may not be able to reach the build tree (a checkout in root's
    // 0700 home, say), so it runs a copy from the world-readable test folder.
    Launch control;
    control.bin = *dir / "kestrum-copy";
    ASSERT_TRUE(copy_executable(env_or_empty("KESTRUM_BIN"), control.bin));
    control.args = {"small.tga"};
    control.unprivileged = true;
    const Result c = run(control);
    if (c.status == CANNOT_DROP_ROOT)
        GTEST_SKIP() << "cannot drop root privileges to test permission bits";
    if (c.status == CANNOT_REACH_BINARY)
        GTEST_SKIP() << "nobody cannot reach the temporary folder " << dir->path()
                     << " (set TMPDIR to a world-searchable one)";
    // The same user reads a readable file in the same directory...
    expect_run(c, 1, "small.tga is small tgafile (32,32)\n", "");
    // ...so it is the file's own bits that refuse this one.
    Launch secret = control;
    secret.args = {"secret.tga"};
    expect_run(run(secret), 0, "", open_failed("secret.tga"));
}

// Output that cannot be written changes neither the run nor its status.
struct StreamCase {
    const char *name;
    Sink sink;
    std::vector<std::string> args;
    int status;
};

void PrintTo(const StreamCase &c, std::ostream *os)
{
    *os << c.name;
}

// Why a Windows build cannot be given this sink, or nullptr if it can.
const char *posix_only(Sink sink)
{
    switch (sink) {
    case Sink::DevFull:
        return "there is no /dev/full";
    case Sink::NoReader:
        return "there is no SIGPIPE";
    case Sink::Closed:
        // wine's loader reuses a closed descriptor 1 or 2 for its own
        // server connection, so the program would write into wine.
        return "under wine a closed stream becomes wine's own server socket";
    case Sink::Capture:
        break;
    }
    return nullptr;
}

class BrokenStreams : public E2e, public testing::WithParamInterface<StreamCase> {};

TEST_P(BrokenStreams, StatusStands)
{
    const StreamCase &c = GetParam();
    if (const char *why = posix_only(c.sink))
        SKIP_ON_WINDOWS(why);
    Launch l;
    l.args = c.args;
    l.out = l.err = c.sink;
    const Result r = run(l);
    EXPECT_FALSE(r.timed_out) << "hung";
    EXPECT_EQ(r.signal, 0) << "killed by a signal";
    EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenStreams,
    testing::Values(StreamCase{"small_dev_full", Sink::DevFull, {"small.tga"}, 1},
                    StreamCase{"large_dev_full", Sink::DevFull, {"large.tga"}, 0},
                    StreamCase{"usage_dev_full", Sink::DevFull, {}, 2},
                    StreamCase{"small_closed", Sink::Closed, {"small.tga"}, 1},
                    StreamCase{"large_closed", Sink::Closed, {"large.tga"}, 0},
                    StreamCase{"usage_closed", Sink::Closed, {}, 2},
                    StreamCase{"small_no_reader", Sink::NoReader, {"small.tga"}, 1},
                    StreamCase{"large_no_reader", Sink::NoReader, {"large.tga"}, 0},
                    StreamCase{"usage_no_reader", Sink::NoReader, {}, 2}),
    [](const testing::TestParamInfo<StreamCase> &i) { return i.param.name; });

} // namespace
