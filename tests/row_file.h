// What a row of the end-to-end tables makes in the folder the tool runs
// in, before each run: the platform's side of it is row_file_posix.cpp or
// row_file_windows.cpp.
#ifndef KESTRUM_TESTS_ROW_FILE_H
#define KESTRUM_TESTS_ROW_FILE_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct File {
    enum Kind {
        None,          // nothing is made: the path names nothing, or what is there already
        Bytes,         // a file of bytes, its folders made first
        Folder,        // a folder
        Fifo,          // a FIFO that nothing writes to (POSIX)
        Fed,           // the bytes fed in pieces to whoever opens it (fed_path)
        Sparse,        // the bytes, then a hole up to size
        HeldForWriting // the bytes, in a file another handle holds open for writing (Windows)
    };
    std::string path{}; // in the folder
    std::string bytes{};
    Kind kind = None;
    std::vector<std::size_t> pieces{}; // Fed: the writes, with a pause after each
    bool held_open = false;            // Fed: the writer keeps its end open after them
    long long size = 0;                // Sparse
};

// Where a Fed file at path is, as the tool is given it: on POSIX a FIFO at
// path in the run's folder; on Windows, which has no FIFO, this test
// program's own named pipe \\.\pipe\kestrum-e2e-PID-path, so that two
// runs of the table at once keep apart.
std::string fed_path(const std::string &path);

// Why a row's file could not be made, and whether the test then skips.
struct Unmade {
    bool skip;
    std::string why;
};

// A row's file, made, and what holds its other end while the tool runs
// (a FIFO's or a pipe's writer, another program's hold on the file), let
// go when the last copy goes; or why it could not be made.
struct Made {
    std::optional<Unmade> unmade{};
    std::shared_ptr<void> other_end{};
};

inline Made unmade(bool skip, std::string why)
{
    return {Unmade{skip, std::move(why)}, nullptr};
}

// An other end that release lets go of.
template <typename Release> Made held(Release release)
{
    return {std::nullopt, std::shared_ptr<void>(nullptr, [release](void *) { release(); })};
}

// The file f, with the folders on its path, made in folder.
Made make(const File &f, const std::string &folder);

#endif
