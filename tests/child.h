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

#include <string>
#include <vector>

// Whether the tool under test is a Windows one: the side this program
// was built with says.
extern const bool WINDOWS;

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

// KESTRUM_BIN's default, this build's kestrum: on Windows named from the
// test program's own folder, which it is beside wherever the tree was
// built or copied.
std::string this_builds_kestrum();

// Where a child's standard output or error goes.
enum class Sink {
    Capture,  // a pipe that the test reads
    Terminal, // a pseudo-terminal, or on Windows a pseudo console
    File,     // a regular file in the child's folder, read back afterwards
    Closed,   // no descriptor at all; on Windows a NULL standard handle
    NoReader, // a pipe whose reader has gone: SIGPIPE and EPIPE, or ERROR_NO_DATA
    Writes,   // a SOCK_SEQPACKET socket, which keeps each write apart, where there is one
    // POSIX alone:
    DevFull,     // every write fails with ENOSPC
    LimitedFile, // a File, with a file size limit on the child (RLIMIT_FSIZE) of 16
                 // bytes: of a longer line a write takes 16, and the next raises SIGXFSZ
    AtLimit,     // a File, with a file size limit of 0: the first write raises SIGXFSZ
    // A Capture pipe, with a limit on the child that /bin/true runs under:
    SmallAddressSpace, // RLIMIT_AS of 4 MiB, where /bin/true needs 2.4
    SmallData,         // RLIMIT_DATA of 512 KiB, where /bin/true needs 120
    TightData,         // RLIMIT_DATA of 192 KiB, just above the 184 a static glibc needs to
                       // start: it and the dynamic build have no pages for 120 KB left
    SmallStack,        // RLIMIT_STACK of 256 KiB, the arguments and environment in it
    FewFiles,          // RLIMIT_NOFILE of 4: the three streams and the file's
    // A Capture pipe set O_NONBLOCK and full as the child starts: a write
    // gets EAGAIN, and of a long line a part, until the test drains it a
    // moment later.
    FullNonBlocking,
    // Windows alone:
    NamedPipe, // a named pipe \\.\pipe\NAME (Launch::pipe) that the test reads
};

struct Launch {
    // After the program name. On Windows each goes as UTF-16, as Windows
    // holds it, and may name a lone surrogate by the three bytes of its
    // code point (utf16 in utf.h).
    std::vector<std::string> args;
    Sink out = Sink::Capture;
    Sink err = Sink::Capture;
    const char *argv0 = nullptr; // default: the binary's path
    bool unprivileged = false;   // POSIX: run as nobody when we are root
    std::string bin{};           // default: kestrum_bin()
    std::string pipe{};          // a NamedPipe's NAME, its # made a number of its own
};

struct Result {
    int status = -1; // exit status, when it exited
    int signal = 0;  // the signal that killed it, if one did
    bool timed_out = false;
    // What reached each stream's sink (Capture or File), byte for byte,
    // and what a terminal showed of the run, as text: on POSIX the bytes
    // the terminal was sent, which a pseudo-terminal hands on as they are
    // but for a CR before each LF; on Windows the text the console drew,
    // without the sequences it draws with.
    std::string out, err, terminal;
    // Each write that reached a Writes sink, one record per write.
    std::vector<std::string> out_writes{}, err_writes{};
};

// Exit statuses of a child that never got as far as the tool: the forked
// child of child_posix.cpp, or the launcher of launch_windows.cpp.
constexpr int CANNOT_DROP_ROOT = 126;
constexpr int CANNOT_REACH_BINARY = 124;
constexpr int CANNOT_SET_UP = 125; // no way into its folder, or onto its terminal
constexpr int CANNOT_START = 127;  // exec failed, as a shell's status for a missing command

// Runs the tool in folder cwd and waits for it, at most 30 seconds.
Result run_child(const std::string &cwd, const Launch &l);

// Why this system has no such sink, or "" where it has one: no
// SOCK_SEQPACKET for Writes (macOS, Windows), no /dev/full for DevFull
// (macOS, Windows), no file size limit on Windows, nor the other limits;
// no limit on mapped memory (SmallAddressSpace, SmallData, TightData) under
// AddressSanitizer or an emulator; no NamedPipe on POSIX. A test of a sink
// that is missing skips, and says why.
std::string sink_missing(Sink sink);
inline bool sink_available(Sink sink)
{
    return sink_missing(sink).empty();
}

#endif
