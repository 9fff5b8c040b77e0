#include "harness.h"

#include "files.h"
#include "read_back.h"

#include "utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// What here() puts where the folder goes, for resolved() to find.
constexpr char HERE[] = "\x01HERE\x01";

// A case that makes path of bytes, passes it and names it in its line.
Case naming(const std::string &path, std::string bytes, int status, bool on_err, std::string before,
            std::string after)
{
    Case c;
    c.file = {path, std::move(bytes), File::Bytes};
    c.args = {path};
    c.status = status;
    c.on_err = on_err;
    c.before = std::move(before);
    c.after = std::move(after);
    return c;
}

std::string size(unsigned width, unsigned height)
{
    return "(" + std::to_string(width) + "," + std::to_string(height) + ")";
}

// What a pipe or a file gets of a name: on Windows its UTF-16 as UTF-8,
// where a lone surrogate, named by its code point's three bytes (utf16 in
// utf.h), has none and is U+FFFD (a pair is named by its four bytes);
// elsewhere the bytes as given.
std::string written(std::string name)
{
    for (std::size_t at = name.find('\xED'); WINDOWS && at != std::string::npos;
         at = name.find('\xED', at + 1)) {
        if (at + 2 < name.size() && (static_cast<unsigned char>(name[at + 1]) & 0xE0) == 0xA0)
            name.replace(at, 3, "\uFFFD");
    }
    return name;
}

// The name a terminal shows, read back as a person reads the system's
// escapes: on POSIX each \ooo is the byte it names; on a Windows console
// each <U+XXXX> is the code point, and the units come back as a row names
// them (a lone surrogate as its code point's three bytes).
std::string read_back_name(const std::string &shown)
{
    if (!WINDOWS)
        return read_back(shown);
    return windows_utf8(read_back_utf16(shown), LoneSurrogates::Kept);
}

} // namespace

Case small(const std::string &path, unsigned width, unsigned height, unsigned depth)
{
    return naming(path, tga(width, height, depth), 1, false, "",
                  " is small tgafile " + size(width, height));
}

Case not_small(const std::string &path, unsigned width, unsigned height, unsigned depth)
{
    return naming(path, tga(width, height, depth), 0, false, "",
                  " is not small tgafile " + size(width, height));
}

Case wrong_depth(const std::string &path, unsigned depth)
{
    const std::string d = std::to_string(depth); // a byte's: 3 digits at most
    return naming(path, tga(16, 16, depth), 2, true,
                  "Wrong bitdepth (" + std::string(5 - d.size(), ' ') + d + ") : ", "");
}

Case unreadable(const std::string &path, std::string content)
{
    return naming(path, std::move(content), 0, true, "KESTRUM: error reading from ", "");
}

Case cant_open(const std::string &argument)
{
    Case c = naming(argument, "", 0, true, "KESTRUM: Can't open ", " for reading");
    c.file.kind = File::None;
    return c;
}

Case usage_of(std::vector<std::string> args)
{
    Case c = naming(args.empty() ? "" : args[0], "", 2, true, USAGE, "");
    c.file.kind = File::None;
    c.args = std::move(args);
    c.named = false;
    return c;
}

Case Case::arg(std::string argument) const
{
    Case c = *this;
    c.args = {std::move(argument)};
    return c;
}

Case Case::absolute() const
{
    return arg(here(file.path));
}

Case Case::pixels() const
{
    return bytes(file.bytes + std::string(64, '\x7F'));
}

Case Case::bytes(std::string content) const
{
    Case c = *this;
    c.file.bytes = std::move(content);
    c.file.kind = File::Bytes;
    return c;
}

Case Case::decoy() const
{
    Case c = bytes(tga(16, 16, 24));
    c.file.path = written(args.at(0));
    return c;
}

Case Case::folder() const
{
    Case c = *this;
    c.file.kind = File::Folder;
    return c;
}

Case Case::existing() const
{
    Case c = *this;
    c.file.kind = File::None;
    return c;
}

Case Case::fifo() const
{
    Case c = *this;
    c.file.kind = File::Fifo;
    return c;
}

Case Case::fed(std::vector<std::size_t> pieces) const
{
    Case c = *this;
    c.file.kind = File::Fed;
    c.file.pieces = std::move(pieces);
    return c;
}

Case Case::held_open() const
{
    Case c = *this;
    c.file.held_open = true;
    return c;
}

Case Case::sparse(long long size) const
{
    Case c = *this;
    c.file.kind = File::Sparse;
    c.file.size = size;
    return c;
}

Case Case::held_for_writing() const
{
    Case c = *this;
    c.file.kind = File::HeldForWriting;
    return c;
}

Case Case::shown_as(std::string name) const
{
    Case c = *this;
    c.shown = std::move(name);
    return c;
}

Case Case::shown_as(const std::string &posix, const std::string &windows) const
{
    return shown_as(WINDOWS ? windows : posix);
}

std::string here(const std::string &path)
{
    return HERE + path;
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

namespace {

// On Windows a CR before each LF of the tool's own text.
std::string with_returns(const std::string &text)
{
    std::string bytes;
    for (const char c : text) {
        if (c == '\n' && WINDOWS)
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

} // namespace

std::string sent(const std::string &text)
{
    return with_returns(text + "\n");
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

// here(...) in s made the run's folder, with on Windows a backslash for
// each slash.
std::string resolved(std::string s, const std::string &folder)
{
    const std::size_t at = s.find(HERE);
    if (at == std::string::npos)
        return s;
    s.replace(at, sizeof HERE - 1, folder + "/");
    if (WINDOWS)
        std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

// A case as its run in folder sees it: its arguments, the first a fed
// file's place where it is one; its line, and what a terminal shows of
// it; what a pipe is sent of the line, and a pipe that is a terminal (as
// mintty's are): the words' LF on Windows a CR LF, the name's bytes as
// they are.
struct Placed {
    std::vector<std::string> args;
    std::string line, shown;
    std::string sent, sent_shown;
};

Placed placed(const Case &c, const std::string &folder)
{
    const auto place = [&](const std::string &name) {
        const std::string s = resolved(name, folder);
        return c.file.kind == File::Fed ? fed_path(s) : s;
    };
    Placed p;
    for (const std::string &arg : c.args)
        p.args.push_back(p.args.empty() ? place(arg) : resolved(arg, folder));
    if (!c.named || p.args.empty()) {
        p.line = p.shown = c.before;
        p.sent = p.sent_shown = sent(c.before);
        return p;
    }
    const std::string name = written(p.args[0]);
    const std::string shown = c.shown.empty() ? p.args[0] : place(c.shown);
    p.line = c.before + name + c.after;
    p.shown = c.before + shown + c.after;
    p.sent = with_returns(c.before) + name + sent(c.after);
    p.sent_shown = with_returns(c.before) + shown + sent(c.after);
    return p;
}

// One run of a case in a fresh folder, where its file is made first: what
// it left, and the case as placed there; nothing where the file could not
// be made, the test then skipped or failed, saying why.
struct Run {
    Result result;
    Placed placed;
};

void report(const Unmade &why)
{
    if (why.skip)
        GTEST_SKIP() << why.why;
    ADD_FAILURE() << why.why;
}

// The stream a case's line goes to and the other, as a run's sinks.
struct Sinks {
    Sink line, other;
};

std::optional<Run> run_case(const Case &c, Sinks sinks, const std::string &pipe = "")
{
    const TempDir dir;
    if (!dir.ok()) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return std::nullopt;
    }
    const Made made = make(c.file, dir.path());
    if (made.unmade) {
        report(*made.unmade);
        return std::nullopt;
    }
    Launch l;
    Placed p = placed(c, dir.path());
    l.args = p.args;
    l.out = c.on_err ? sinks.other : sinks.line;
    l.err = c.on_err ? sinks.line : sinks.other;
    l.pipe = pipe;
    return Run{run_child(dir.path(), l), std::move(p)};
}

const std::string &line_stream(const Case &c, const Result &r)
{
    return c.on_err ? r.err : r.out;
}

const std::string &other_stream(const Case &c, const Result &r)
{
    return c.on_err ? r.out : r.err;
}

const char *line_name(const Case &c)
{
    return c.on_err ? "stderr" : "stdout";
}

const char *other_name(const Case &c)
{
    return c.on_err ? "stdout" : "stderr";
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
void expect_sent(const Case &c, Sinks sinks)
{
    const std::optional<Run> run = run_case(c, sinks);
    if (!run)
        return;
    expect_exit(run->result, c.status);
    expect_bytes(line_name(c), line_stream(c, run->result), run->placed.sent);
    if (sinks.other == Sink::Terminal)
        expect_bytes("the terminal", run->result.terminal, "");
    else
        expect_bytes(other_name(c), other_stream(c, run->result), "");
}

} // namespace

void expect_through_pipes(const Case &c)
{
    {
        SCOPED_TRACE("both streams to pipes");
        expect_sent(c, {Sink::Capture, Sink::Capture});
    }
    // Each line is one write where the stream takes it whole, whatever its
    // length; to a pipe one write is atomic up to PIPE_BUF. A SOCK_SEQPACKET
    // sink keeps the writes apart, as a pipe does not. A writer cuts a line,
    // if at all, where a buffer of its ends, and the smallest a C library
    // uses is 1,024 bytes: the cases whose line is as long, or is two
    // lines, run so.
    const std::string line = placed(c, "").line;
    const bool could_be_cut = line.size() >= 1024 || line.find('\n') != std::string::npos;
    if (!could_be_cut || !sink_available(Sink::Writes))
        return;
    SCOPED_TRACE("both streams to sinks that keep each write apart");
    const std::optional<Run> run = run_case(c, {Sink::Writes, Sink::Writes});
    if (!run)
        return;
    const Result &r = run->result;
    expect_exit(r, c.status);
    const std::vector<std::string> one{run->placed.sent};
    const std::vector<std::string> &line_writes = c.on_err ? r.err_writes : r.out_writes;
    const std::vector<std::string> &other_writes = c.on_err ? r.out_writes : r.err_writes;
    EXPECT_TRUE(line_writes == one) << line_name(c) << " had " << sizes(line_writes)
                                    << ", where it should have one of " << one[0].size();
    EXPECT_TRUE(other_writes.empty()) << other_name(c) << " had " << sizes(other_writes);
}

void expect_sent_to(const Case &c, Sink sink)
{
    const std::string missing = sink_missing(sink);
    if (!missing.empty())
        GTEST_SKIP() << missing;
    expect_sent(c, {sink, sink});
}

void expect_on_a_terminal(const Case &c)
{
    // No two names show alike.
    if (!c.shown.empty() && !c.args.empty())
        expect_bytes("the shown name, read back,", read_back_name(c.shown), c.args.at(0));
    {
        SCOPED_TRACE(std::string(line_name(c)) + " to a file, " + other_name(c) + " on a terminal");
        expect_sent(c, {Sink::File, Sink::Terminal});
    }
    SCOPED_TRACE(std::string(line_name(c)) + " on a terminal, " + other_name(c) + " to a pipe");
    const std::optional<Run> run = run_case(c, {Sink::Terminal, Sink::Capture});
    if (!run)
        return;
    expect_exit(run->result, c.status);
    expect_bytes("the terminal", run->result.terminal, on_screen(run->placed.shown));
    expect_bytes(other_name(c), other_stream(c, run->result), "");
}

void expect_through_a_named_pipe(const Case &c, const std::string &name, bool terminal)
{
    const std::string missing = sink_missing(Sink::NamedPipe);
    if (!missing.empty())
        GTEST_SKIP() << missing;
    const std::optional<Run> run = run_case(c, {Sink::NamedPipe, Sink::Capture}, name);
    if (!run)
        return;
    expect_exit(run->result, c.status);
    expect_bytes(line_name(c), line_stream(c, run->result),
                 terminal ? run->placed.sent_shown : run->placed.sent);
    expect_bytes(other_name(c), other_stream(c, run->result), "");
}

void expect_status_stands(const Case &c, Sink sink)
{
    const std::string missing = sink_missing(sink);
    if (!missing.empty())
        GTEST_SKIP() << missing;
    const std::optional<Run> run = run_case(c, {sink, sink});
    if (run)
        expect_exit(run->result, c.status);
}
