// The Windows side of a row's file: made by its extended-length path,
// which takes a path of any length; a named pipe, Windows' FIFO, fed by a
// thread of its own; a file another handle holds open for writing.
#include "row_file.h"

#include "child.h"
#include "files.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <windows.h>

namespace {

// The writer of a named pipe (\\.\pipe\...), which it makes, on a thread
// of its own: once a reader opens it, it feeds it the bytes in pieces of
// the given sizes, with a pause after each; then it closes its end, or
// with held_open keeps it open until it is stopped, so that a reader that
// asks for more waits for ever.
struct Feeder {
    std::wstring name;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE stopping = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> connected{false};
    std::thread thread{};
};

void feed(Feeder &w, const File &f)
{
    // Waits until the reader opens the other end.
    if (ConnectNamedPipe(w.pipe, nullptr) == 0 && GetLastError() != ERROR_PIPE_CONNECTED)
        return;
    w.connected = true;
    std::size_t at = 0;
    for (const std::size_t n : f.pieces) {
        if (WaitForSingleObject(w.stopping, 0) == WAIT_OBJECT_0)
            return;
        DWORD written = 0;
        WriteFile(w.pipe, f.bytes.data() + at, static_cast<DWORD>(n), &written, nullptr);
        at += n;
        Sleep(50);
    }
    if (f.held_open)
        WaitForSingleObject(w.stopping, INFINITE);
    else // until the reader has read every byte: then the end comes
        FlushFileBuffers(w.pipe);
    CloseHandle(w.pipe);
    w.pipe = INVALID_HANDLE_VALUE;
}

// Stops the writer, and lets it go if the reader never came.
void stop(Feeder &w)
{
    if (w.thread.joinable()) {
        SetEvent(w.stopping);
        // A writer whose reader never came is let go by a reader of its own.
        if (!w.connected) {
            const HANDLE h =
                CreateFileW(w.name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE)
                CloseHandle(h);
        }
        w.thread.join();
    }
    if (w.pipe != INVALID_HANDLE_VALUE)
        CloseHandle(w.pipe);
    CloseHandle(w.stopping);
}

Made fed(const File &f)
{
    const std::wstring name = utf16(fed_path(f.path));
    const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE)
        return unmade(false, "cannot make the named pipe " + fed_path(f.path));
    const auto w = std::make_shared<Feeder>();
    w->name = name;
    w->pipe = pipe;
    w->thread = std::thread([w = w.get(), f] { feed(*w, f); });
    return held([w] { stop(*w); });
}

} // namespace

std::string fed_path(const std::string &path)
{
    return "\\\\.\\pipe\\kestrum-e2e-" + std::to_string(GetCurrentProcessId()) + "-" + path;
}

// Made in the extended-length form (fs_path), which takes a path of any
// length.
Made make(const File &f, const std::string &folder)
{
    if (f.kind == File::None)
        return {};
    if (f.kind == File::Fed) // a named pipe, \\.\pipe\..., in no folder
        return fed(f);
    const std::string path = folder + "/" + f.path;
    for (std::size_t end = f.path.find_first_of("/\\"); end != std::string::npos;
         end = f.path.find_first_of("/\\", end + 1))
        make_dir(folder + "/" + f.path.substr(0, end));
    switch (f.kind) {
    case File::Folder:
        if (!make_dir(path))
            return unmade(false, "cannot make the folder " + f.path);
        return {};
    case File::Fifo:
        return unmade(false, "there are no FIFOs on Windows");
    case File::None:
    case File::Fed:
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
            return unmade(true, "wine cannot hold a file whose name holds a lone surrogate");
        return unmade(false, "cannot make " + f.path);
    }
    if (f.kind == File::Sparse) {
        std::error_code ec;
        std::filesystem::resize_file(fs_path(path), static_cast<std::uintmax_t>(f.size), ec);
        if (ec)
            return unmade(true, "this file system cannot hold a file of " + std::to_string(f.size) +
                                    " bytes: " + ec.message());
    }
    if (f.kind != File::HeldForWriting)
        return {};
    // Another program's hold on the file: open for writing, shared for
    // reading alone, as an image editor holds the file it is saving.
    const HANDLE h = CreateFileW(fs_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return unmade(false, "cannot hold " + f.path + " open for writing");
    return held([h] { CloseHandle(h); });
}
