// Running the tool as a child process, as a script or a person would, and
// collecting what it leaves behind: its status and the bytes of its streams.
// One side per platform (child_posix.cpp, child_windows.cpp), the same
// interface on both; child_common.cpp holds what they share.
//
// The binary under test is the kestrum of this build, unless KESTRUM_BIN
// names another. KESTRUM_RUNNER, when set, is the command that runs it, its
// words separated by ';' as in a CMake list: qemu-user or a dynamic loader
// with its options for a cross build. KESTRUM_RUNNER_KIND says which of
// these it is, since each is asked for a program name in its own way.
#ifndef KESTRUM_TESTS_CHILD_H
#define KESTRUM_TESTS_CHILD_H

#include <cstddef>
#include <string>
#include <vector>

#ifdef _WIN32
inline constexpr bool WINDOWS = true;
#else
#include <sys/types.h>
inline constexpr bool WINDOWS = false;
#endif

// What KESTRUM_RUNNER_KIND names: how the binary under test is run.
enum class RunnerKind {
    Native, // "native", the default: the binary runs as it is
    Qemu,   // "qemu": under qemu-user
    Loader, // "loader": through glibc's dynamic loader run as a program
};

std::string kestrum_bin();
std::vector<std::string> kestrum_runner();
RunnerKind runner_kind(); // exits the test program on a value it does not know
bool under_wine();        // a Windows build run by wine, whose console differs

// Where a child's standard output or error goes.
enum class Sink {
    Capture,  // a pipe that the test reads
    Terminal, // a pseudo-terminal, or on Windows a pseudo console
    File,     // a regular file in the child's folder, read back afterwards
    Null,     // /dev/null, or NUL
    Closed,   // no descriptor at all; on Windows a NULL standard handle
    NoReader, // a pipe whose reader has gone: SIGPIPE and EPIPE, or ERROR_NO_DATA
#ifndef _WIN32
    DevFull, // every write fails with ENOSPC
    Writes,  // a SOCK_SEQPACKET socket, which keeps each write apart
#endif
};

struct Launch {
    std::vector<std::string> args; // after the program name
#ifdef _WIN32
    // In place of args where set: UTF-16, as Windows holds them, so that
    // an argument UTF-8 cannot carry (a lone surrogate) can be passed.
    std::vector<std::wstring> wide_args{};
#endif
    Sink out = Sink::Capture;
    Sink err = Sink::Capture;
    const char *argv0 = nullptr; // default: the binary's path
    bool unprivileged = false;   // POSIX: run as nobody when we are root
    std::string bin{};           // default: kestrum_bin()
};

struct Result {
    int status = -1; // exit status, when it exited
    int signal = 0;  // the signal that killed it, if one did
    bool timed_out = false;
    // What reached each stream's sink (Capture or File), with a Windows
    // build's CR LF folded to LF, so that one table serves every platform;
    // the same bytes as they arrived, CR LF and all; what a terminal
    // showed, as text, and the bytes it was sent.
    std::string out, err, out_bytes, err_bytes, terminal, terminal_bytes;
    // Each write that reached a Writes sink, one record per write.
    std::vector<std::string> out_writes{}, err_writes{};
};

// Exit statuses of a child that never got as far as the tool.
constexpr int CANNOT_DROP_ROOT = 126;
constexpr int CANNOT_REACH_BINARY = 124;

// Runs the tool in folder cwd and waits for it, at most 30 seconds.
Result run_child(const std::string &cwd, const Launch &l);

// Shared by the two sides: what a person sees of the bytes sent to a
// terminal, and a Windows line's CR LF as LF.
std::string screen_text(const std::string &raw);
void fold_crlf(std::string &s);

#ifndef _WIN32
// False where this system has no SOCK_SEQPACKET for a Writes sink (macOS).
bool writes_sink_available();

// A writer that feeds data into the FIFO at path in pieces of the given
// sizes, with a pause after each, once a reader opens the other end; then
// it closes its end, or with hold_open keeps it open until it is stopped,
// so that a reader that asks for more waits for ever.
class FifoWriter {
public:
    FifoWriter(const std::string &path, const std::string &data,
               const std::vector<std::size_t> &pieces, bool hold_open = false);
    ~FifoWriter(); // stops the writer if the reader never came
    FifoWriter(const FifoWriter &) = delete;
    FifoWriter &operator=(const FifoWriter &) = delete;
    FifoWriter(FifoWriter &&) = delete;
    FifoWriter &operator=(FifoWriter &&) = delete;

    bool ok() const { return pid_ > 0; }

private:
    pid_t pid_;
};
#endif

#endif
