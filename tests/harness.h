// What the end-to-end tables share: the shape of a row, the file it makes
// in a folder of its run's own, and the runs and checks of a row, each
// stream judged byte for byte. e2e_test.cpp holds the tables.
#ifndef KESTRUM_TESTS_HARNESS_H
#define KESTRUM_TESTS_HARNESS_H

#include "child.h"
#include "fixtures.h"
#include "table.h"

#include <cstddef>
#include <string>
#include <vector>

// What a row makes in the folder the tool runs in, before each run.
struct File {
    enum Kind {
        Bytes,         // a file of bytes, its folders made first
        Folder,        // a folder
        Fifo,          // a FIFO that nothing writes to (POSIX)
        Fed,           // a FIFO, or on Windows a named pipe, fed the bytes in pieces
        Sparse,        // the bytes, then a hole up to size
        HeldForWriting // the bytes, in a file another handle holds open for writing (Windows)
    };
    std::string path; // in the folder, or a pipe's name; empty: nothing is made
    std::string bytes{};
    Kind kind = Bytes;
    std::vector<std::size_t> pieces{}; // Fed: the writes, with a pause after each
    bool held_open = false;            // Fed: the writer keeps its end open after them
    long long size = 0;                // Sparse
};

File folder(const std::string &path);
File fifo(const std::string &path);
File fed(const std::string &path, const std::string &bytes, std::vector<std::size_t> pieces,
         bool held_open = false);
File sparse(const std::string &path, const std::string &bytes, long long size);
File held_for_writing(const std::string &path, const std::string &bytes);

// The one message of a run and its stream, without the LF that ends it:
// the usage's two lines have one LF between them.
struct Line {
    bool on_err;
    std::string text;
};

Line out(std::string text);
Line err(std::string text);

// In an argument or a line, here(path) stands for path in the run's
// folder, absolute, as a user types it there: on Windows with a drive
// letter and backslashes.
std::string here(const std::string &path);

// pipe(name) stands for the Windows named pipe \\.\pipe\...name of this
// test program's own, so that two runs of the table at once keep apart.
std::string pipe(const std::string &name);

struct Row : table::Row {
    File file;
    std::vector<std::string> args;
    int status;
    Line line;
    std::string shown{}; // the line as a terminal shows it, where that is not the line itself
};

// Both streams to pipes: the status, the line on its stream byte for byte
// (on Windows every LF a CR LF) and nothing on the other. Where a sink
// keeps writes apart (Linux), the same again, with each line in one write.
void expect_through_pipes(const Row &row);

// Each stream judged on its own, in two runs: the line's stream to a file
// while the other is a terminal, which shows nothing; then the line's
// stream on the terminal, which shows it (shown, where set), while the
// other is a pipe, which gets nothing. A terminal's line ends in CR LF: a
// pseudo-terminal adds the CR to the LF it is sent, and a Windows console
// must be sent both.
void expect_on_a_terminal(const Row &row);

// A row whose streams both go to sink, which takes nothing in: the run and
// its status stand.
struct LostRow : table::Row {
    File file;
    std::vector<std::string> args;
    Sink sink;
    int status;
};

void expect_status_stands(const LostRow &row);

// What a pipe or a file is sent of a line: its LF at the end, and on
// Windows each LF as CR LF.
std::string sent(const std::string &text);

// That a run ended, by itself, with status.
void expect_exit(const Result &r, int status);
// got == want, and where not, the byte at which they part, so that a line
// of 100 kB prints a few dozen bytes around it.
void expect_bytes(const char *what, const std::string &got, const std::string &want);

#endif
