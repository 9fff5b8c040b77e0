// The POSIX side of running the tool: fork and exec, with pipes, a
// pseudo-terminal, files, /dev/full, a file size limit, limits on memory,
// the stack and descriptors, a full non-blocking pipe and the privilege
// drop.
#include "child.h"

#include "files.h"
#include "kestrum_runner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

double now_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void drop_to_nobody(const std::string &exe)
{
    if (geteuid() != 0)
        return;
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        _exit(CANNOT_DROP_ROOT);
    if (access(exe.c_str(), X_OK) != 0)
        _exit(CANNOT_REACH_BINARY);
}

// The parent's side of one sink: the descriptor it reads, if any, and the
// one the child gets as its stream.
struct Channel {
    int read_fd = -1;
    int child_fd = -1;
    std::string file;       // for Sink::File
    std::size_t filled = 0; // for Sink::FullNonBlocking: the bytes it held before the child
};

// Closed in the child by exec. pipe2 and mkostemp came to POSIX only in
// 2024 and macOS has no pipe2, so the flag is set afterwards.
int cloexec(int fd)
{
    if (fd >= 0)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

// The limits a child runs under, and the full non-blocking pipe, each a
// pipe that the test reads, as Capture; the filler is no byte of a line.
constexpr char FILLER = '\x7F';

// In the child, its streams in place: the limit a sink names.
void limit(Sink sink)
{
    const auto set = [](int resource, rlim_t value) {
        const rlimit l{value, value};
        setrlimit(resource, &l);
    };
    if (sink == Sink::SmallAddressSpace)
        set(RLIMIT_AS, 4 << 20);
    if (sink == Sink::SmallData)
        set(RLIMIT_DATA, 512 << 10);
    if (sink == Sink::TightData)
        set(RLIMIT_DATA, 192 << 10);
    if (sink == Sink::SmallStack)
        set(RLIMIT_STACK, 256 << 10);
    if (sink == Sink::FewFiles) {
        close(3); // for the tool's file, whatever this program left open there
        set(RLIMIT_NOFILE, 4);
    }
}

// A limit on mapped memory holds for the tool as it is, not where a
// sanitizer or a runner maps memory of its own.
std::string no_memory_limit()
{
#if defined(__SANITIZE_ADDRESS__)
    const bool sanitized = true;
#elif defined(__has_feature)
    const bool sanitized = __has_feature(address_sanitizer);
#else
    const bool sanitized = false;
#endif
    if (sanitized)
        return "AddressSanitizer maps terabytes of shadow: no memory limit holds under it";
    if (!kestrum_runner().empty() && runner_kind() != RunnerKind::Loader)
        return "the runner (qemu-user, valgrind) maps memory of its own: no memory limit holds "
               "under it";
    return "";
}

// The pipe's write end made non-blocking and filled: every write of the
// child's gets EAGAIN until the test reads. The bytes it took.
std::size_t fill_non_blocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const std::string page(4096, FILLER);
    std::size_t filled = 0;
    for (std::size_t size : {page.size(), std::size_t{1}}) {
        ssize_t n = 0;
        while ((n = write(fd, page.data(), size)) > 0)
            filled += static_cast<std::size_t>(n);
    }
    return filled;
}

// What reached the pipe after what filled it, which came first.
void drop_filler(std::string &got, std::size_t filled)
{
    if (got.size() >= filled && got.find_first_not_of(FILLER) >= filled)
        got.erase(0, filled);
}

Channel open_channel(Sink sink, const std::string &cwd)
{
    Channel c;
    int p[2];
    switch (sink) {
    case Sink::Capture:
    case Sink::NoReader:
        if (pipe(p) != 0)
            break;
        c.read_fd = cloexec(p[0]);
        c.child_fd = cloexec(p[1]);
        if (sink == Sink::NoReader) { // the reader is gone before the child starts
            close(p[0]);
            c.read_fd = -1;
        }
        break;
    case Sink::SmallAddressSpace:
    case Sink::SmallData:
    case Sink::TightData:
    case Sink::SmallStack:
    case Sink::FewFiles:
    case Sink::FullNonBlocking:
        if (pipe(p) != 0)
            break;
        c.read_fd = cloexec(p[0]);
        c.child_fd = cloexec(p[1]);
        if (sink == Sink::FullNonBlocking)
            c.filled = fill_non_blocking(c.child_fd);
        break;
    case Sink::File:
    case Sink::LimitedFile:
    case Sink::AtLimit: {
        std::string name = cwd + "/.stream-XXXXXX";
        c.child_fd = cloexec(mkstemp(name.data()));
        c.file = name;
        break;
    }
    case Sink::Writes:
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, p) != 0)
            break;
        c.read_fd = cloexec(p[0]);
        c.child_fd = cloexec(p[1]);
        break;
    case Sink::DevFull:
        c.child_fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
        break;
    case Sink::Terminal: // one terminal for all the streams, opened below
    case Sink::Closed:
    case Sink::NamedPipe: // none here (sink_missing)
        break;
    }
    return c;
}

// A pseudo-terminal wide enough that no line wraps; returns the master.
int open_terminal(std::string &slave_name)
{
    const int master = cloexec(posix_openpt(O_RDWR | O_NOCTTY));
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    slave_name = ptsname(master);
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = 500;
    ioctl(master, TIOCSWINSZ, &ws);
    return master;
}

// In the child: the terminal becomes the controlling terminal and its
// standard input, as at a console, and stands for every Terminal stream.
void attach_terminal(const std::string &slave_name, Sink out_sink, Sink err_sink)
{
    setsid();
    const int fd = open(slave_name.c_str(), O_RDWR);
    if (fd < 0)
        _exit(CANNOT_SET_UP);
    ioctl(fd, TIOCSCTTY, 0);
    dup2(fd, 0);
    if (out_sink == Sink::Terminal)
        dup2(fd, 1);
    if (err_sink == Sink::Terminal)
        dup2(fd, 2);
    if (fd > 2)
        close(fd);
}

void attach(Sink sink, const Channel &c, int target_fd)
{
    if (sink == Sink::Closed)
        close(target_fd);
    else if (c.child_fd >= 0)
        dup2(c.child_fd, target_fd);
}

std::string read_and_remove(const std::string &path)
{
    std::string content;
    read_file(path, content);
    std::remove(path.c_str());
    return content;
}

} // namespace

Result run_child(const std::string &cwd, const Launch &l)
{
    const std::string bin = l.bin.empty() ? kestrum_bin() : l.bin;
    const std::vector<std::string> runner = kestrum_runner();
    std::vector<std::string> words = runner;
    // A runner is told the program name by an option before the program.
    if (l.argv0 != nullptr && runner_kind() == RunnerKind::Qemu)
        words.insert(words.end(), {"-0", l.argv0});
    if (l.argv0 != nullptr && runner_kind() == RunnerKind::Loader)
        words.insert(words.end(), {"--argv0", l.argv0});
    words.push_back(bin);
    words.insert(words.end(), l.args.begin(), l.args.end());
    const std::string exe = runner.empty() ? bin : runner[0];
    if (l.argv0 != nullptr && runner.empty())
        words[0] = l.argv0;
    std::vector<char *> argv;
    argv.reserve(words.size() + 1);
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const Channel to_out = open_channel(l.out, cwd);
    const Channel to_err = open_channel(l.err, cwd);
    std::string slave_name;
    const int terminal =
        l.out == Sink::Terminal || l.err == Sink::Terminal ? open_terminal(slave_name) : -1;

    Result run;
    const pid_t pid = fork();
    if (pid == 0) {
        // The verdict must not rest on a SIGPIPE disposition inherited
        // from whoever runs the tests.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        if (l.out == Sink::LimitedFile || l.err == Sink::LimitedFile) {
            const rlimit limit{16, 16};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (l.out == Sink::AtLimit || l.err == Sink::AtLimit) {
            const rlimit limit{0, 0};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (chdir(cwd.c_str()) != 0)
            _exit(CANNOT_SET_UP);
        if (l.unprivileged)
            drop_to_nobody(bin);
        if (terminal >= 0)
            attach_terminal(slave_name, l.out, l.err);
        attach(l.out, to_out, 1);
        attach(l.err, to_err, 2);
        limit(l.out);
        limit(l.err);
        execvp(exe.c_str(), argv.data());
        _exit(CANNOT_START);
    }
    for (int fd : {to_out.child_fd, to_err.child_fd})
        if (fd >= 0)
            close(fd);

    // Read every stream to its end. A terminal has no end of its own while
    // something still holds it, so it is read until a moment after exit.
    std::string raw_terminal;
    if (l.out == Sink::FullNonBlocking || l.err == Sink::FullNonBlocking) {
        const timespec moment{0, 300000000}; // the child meanwhile waits for room
        nanosleep(&moment, nullptr);
    }

    pollfd fds[3] = {
        {to_out.read_fd, POLLIN, 0}, {to_err.read_fd, POLLIN, 0}, {terminal, POLLIN, 0}};
    std::string *into[3] = {&run.out, &run.err, &raw_terminal};
    std::vector<std::string> *writes[3] = {l.out == Sink::Writes ? &run.out_writes : nullptr,
                                           l.err == Sink::Writes ? &run.err_writes : nullptr,
                                           nullptr};
    // A record is read whole or cut short: room for the longest line. Left
    // as it is, since each read fills what it returns: the test programs
    // are built unoptimised, and a vector zeroing a megabyte one element at
    // a time took a second a run under qemu.
    const std::size_t buf_size = 1 << 20;
    const std::unique_ptr<char[]> buf(new char[buf_size]);
    const double deadline = now_seconds() + 30;
    double exited_at = 0;
    int wstatus = 0;
    for (;;) {
        const double now = now_seconds();
        if (exited_at == 0 && waitpid(pid, &wstatus, WNOHANG) == pid)
            exited_at = now;
        const bool open = fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0;
        if ((exited_at != 0 && (!open || now > exited_at + 2)) || now > deadline)
            break;
        if (poll(fds, 3, 20) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 3; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buf.get(), buf_size);
            if (n > 0) {
                into[i]->append(buf.get(), static_cast<std::size_t>(n));
                if (writes[i] != nullptr)
                    writes[i]->emplace_back(buf.get(), static_cast<std::size_t>(n));
            } else { // the end, or EIO once no one holds the terminal
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    if (exited_at == 0) {
        run.timed_out = true;
        kill(pid, SIGKILL);
        waitpid(pid, &wstatus, 0);
    }
    for (pollfd &p : fds)
        if (p.fd >= 0)
            close(p.fd);
    if (WIFEXITED(wstatus))
        run.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus))
        run.signal = WTERMSIG(wstatus);

    drop_filler(run.out, to_out.filled);
    drop_filler(run.err, to_err.filled);
    if (!to_out.file.empty())
        run.out = read_and_remove(to_out.file);
    if (!to_err.file.empty())
        run.err = read_and_remove(to_err.file);
    run.terminal = std::move(raw_terminal);
    return run;
}

std::string sink_missing(Sink sink)
{
    if (sink == Sink::DevFull && access("/dev/full", W_OK) != 0)
        return "no /dev/full here (macOS has none)";
    if (sink == Sink::NamedPipe)
        return "a named pipe of a given name is Windows' (mintty's terminal)";
    if (sink == Sink::SmallAddressSpace || sink == Sink::SmallData || sink == Sink::TightData)
        return no_memory_limit();
    if (sink != Sink::Writes)
        return "";
    int p[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, p) != 0)
        return "no SOCK_SEQPACKET socket here (macOS has none)";
    close(p[0]);
    close(p[1]);
    return "";
}

const bool WINDOWS = false;

std::string this_builds_kestrum()
{
    return KESTRUM_BIN;
}

bool under_wine()
{
    return false;
}
