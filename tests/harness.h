// What the end-to-end tables share: a case, made by a builder from the
// path it names, and its runs and checks, each stream judged byte for
// byte. e2e_test.cpp holds the tables; row_file.h is what a case makes
// in the folder the tool runs in, child.h how the tool runs.
#ifndef KESTRUM_TESTS_HARNESS_H
#define KESTRUM_TESTS_HARNESS_H

#include "child.h"
#include "fixtures.h"
#include "row_file.h"
#include "table.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The usage's two lines, on stderr.
inline const std::string USAGE = "KESTRUM: usage kestrum filename\n"
                                 "Returns 1 if small (32x32 or less), else returns 0";

// A case: the file it makes, its arguments, its status and its one line,
// on its stream, without the LF that ends it. The line names the first
// argument as the tool is given it; a terminal shows that name as shown
// says, where it is escaped there. Built by a builder below, which makes
// its path, passes it and names it, and changed by a modifier where it
// differs from what the builder derives.
struct Case {
    File file{};
    std::vector<std::string> args{};
    int status = 0;
    bool on_err = false;
    bool named = true; // the line is before, the name, then after; else before alone
    std::string before{}, after{};
    std::string shown{}; // the name as a terminal shows it; empty: as it stands

    // The argument, and the line's name, where it is not the file's path.
    Case arg(std::string argument) const;
    // The argument the file's path in the run's folder, absolute (here).
    Case absolute() const;
    // Pixels after the header, which nothing reads.
    Case pixels() const;
    // The bytes of the file, made at the path: in place of the builder's
    // header, or where it makes nothing (usage: at the first argument).
    Case bytes(std::string content) const;
    // A decoy: a small image under the name as a pipe gets it (on Windows
    // with U+FFFD for a lone surrogate), which the tool must not open in
    // the name's place.
    Case decoy() const;
    Case folder() const;   // a folder at the path
    Case existing() const; // nothing made: the path names what is there already
    Case fifo() const;     // a FIFO at the path that nothing writes to (POSIX)
    // The bytes fed in pieces of these sizes, with a pause after each, to
    // whoever opens the path (fed_path: a FIFO, or on Windows a named
    // pipe); held_open: the writer keeps its end open after the last.
    Case fed(std::vector<std::size_t> pieces) const;
    Case held_open() const;
    Case sparse(long long size) const; // a hole after the bytes, up to size
    Case held_for_writing() const;     // by another handle, while the tool runs (Windows)
    // What a terminal shows of the name, where it is escaped there; it
    // reads back as the name (read_back.h). Where the two systems' forms
    // differ, POSIX's \ooo and a Windows console's <U+XXXX>, both.
    Case shown_as(std::string name) const;
    Case shown_as(const std::string &posix, const std::string &windows) const;
};

// A header of the size at path, which is passed: 1, "path is small
// tgafile (w,h)" on stdout.
Case small(const std::string &path, unsigned width, unsigned height, unsigned depth = 24);
// The same, not small: 0, "path is not small tgafile (w,h)".
Case not_small(const std::string &path, unsigned width, unsigned height, unsigned depth = 24);
// A small header of the depth: 2, "Wrong bitdepth (    d) : path" on stderr.
Case wrong_depth(const std::string &path, unsigned depth);
// A file of fewer bytes than a header, 17 unless given: 0, "KESTRUM:
// error reading from path" on stderr.
Case unreadable(const std::string &path, std::string content = tga(16, 16, 24).substr(0, 17));
// Nothing made: 0, "KESTRUM: Can't open argument for reading" on stderr.
Case cant_open(const std::string &argument);
// Nothing made: 2 and the usage on stderr.
Case usage_of(std::vector<std::string> args);
template <typename... Args> Case usage(const Args &...args)
{
    return usage_of({std::string(args)...});
}

// A row of a table: its name, which names its test, and its case.
struct Row : table::Row, Case {
    Row(const char *row_name, Case c) : table::Row{row_name}, Case(std::move(c)) {}
};

// In an argument or a shown name, here(path) stands for path in the run's
// folder, absolute, as a user types it there: on Windows with a drive
// letter and backslashes.
std::string here(const std::string &path);

// Both streams to pipes: the status, the line on its stream byte for byte
// (on Windows every LF a CR LF) and nothing on the other. Where a sink
// keeps writes apart (Linux), the same again, with each line in one write.
void expect_through_pipes(const Case &c);

// Each stream judged on its own, in two runs: the line's stream to a file
// while the other is a terminal, which shows nothing; then the line's
// stream on the terminal, which shows it (with the shown name, where
// set), while the other is a pipe, which gets nothing. A terminal's line
// ends in CR LF: a pseudo-terminal adds the CR to the LF it is sent, and a
// Windows console must be sent both.
void expect_on_a_terminal(const Case &c);

// The line's stream to a named pipe (Windows) of that name, its # made a
// number of the run's own, the other to a pipe. Where the name is a
// terminal's (mintty's), it gets what a terminal shows, in UTF-8; else
// the line as it stands.
void expect_through_a_named_pipe(const Case &c, const std::string &name, bool terminal);

// Both streams to sink, which takes nothing in: the run and its status
// stand.
void expect_status_stands(const Case &c, Sink sink);

// Both streams to sink, which takes all it is sent in the end: the
// status, the line byte for byte and nothing on the other stream.
void expect_sent_to(const Case &c, Sink sink);

// What a pipe or a file is sent of the tool's own text: its LF at the end,
// and on Windows each LF as CR LF.
std::string sent(const std::string &text);

// That a run ended, by itself, with status.
void expect_exit(const Result &r, int status);
// got == want, and where not, the byte at which they part, so that a line
// of 100 kB prints a few dozen bytes around it.
void expect_bytes(const char *what, const std::string &got, const std::string &want);

#endif
