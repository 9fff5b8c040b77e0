// The tool as scripts see it: a child process, its exit status and the
// exact bytes on its two streams. Which binary runs, and how, is up to
// child.h: by default the kestrum of this build. The same tables compile
// for POSIX and for Windows; a case that cannot exist on one of them (a
// FIFO, /dev/full, a control byte in a Windows name) is left out there.
#include "child.h"
#include "fixtures.h"
#include "table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const std::string USAGE = "KESTRUM: usage kestrum filename\n"
                          "Returns 1 if small (32x32 or less), else returns 0\n";

void expect_run(const Result &r, int status, const std::string &out, const std::string &err)
{
    EXPECT_FALSE(r.timed_out) << "hung";
    EXPECT_EQ(r.signal, 0) << "killed by a signal";
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, err);
}

// Asset trees nest deep: a relative path of over 1,000 characters, far past
// the 260 at which Windows refuses a path unless it is given in its
// extended-length form.
const std::string DEEP_FOLDER = [] {
    std::string p;
    for (int level = 0; level < 10; ++level)
        p += std::string(100, static_cast<char>('a' + level)) + "/";
    return p;
}();
const std::string DEEP_PATH = DEEP_FOLDER + "deep.tga";

// A relative path that Linux still opens (under PATH_MAX, 4,096 with its
// NUL) but whose verdict is longer than a 4,096-byte stdio buffer: 16
// folders of 250 characters, and a name of 64.
const std::string LONG_FOLDER = [] {
    std::string p;
    for (int level = 0; level < 16; ++level)
        p += std::string(250, static_cast<char>('a' + level)) + "/";
    return p;
}();
const std::string PATH_4080 = LONG_FOLDER + std::string(60, 'v') + ".tga";

// An absolute path as a user types it there: on Windows with backslashes.
std::string absolute(std::string path)
{
    if (WINDOWS)
        std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A name that could drive the terminal it is shown on, or rearrange the
// line around it. A POSIX name may hold any byte but / and NUL, and so may
// the names in an asset pack from elsewhere; a Windows name holds no
// control character, but an argument can, and a Windows name can hold the
// code points that reorder a line. On a terminal each byte of such a
// thing shows as \ooo; a pipe gets them all.
enum class Outcome { Small, NotSmall, OpenFailed, ReadFailed, WrongDepth };

struct NameCase : table::Row {
    std::string path, shown;
    Outcome outcome;
    unsigned width = 5, height = 6; // of the image it names, where it names one
};

const NameCase NAME_CASES[] = {
    // A name that reorders the line: a Windows name may hold these too.
    {{"right_to_left_override"}, "x\u202Eagt.egral", "x\\342\\200\\256agt.egral", Outcome::Small},
    {{"line_separator"}, "a\u2028b.tga", "a\\342\\200\\250b.tga", Outcome::NotSmall, 50, 60},
    {{"isolate_open_failed"}, "gone\u2067.tga", "gone\\342\\201\\247.tga", Outcome::OpenFailed},
    // A name that shows as another: zw.tga with a zero-width space in it.
    {{"zero_width_space"}, "z\u200Bw.tga", "z\\342\\200\\213w.tga", Outcome::NotSmall, 64, 48},
    // An argument that names no file may hold control characters anywhere.
    {{"open_failed"},
     "gone\x1B]0;pwned\x07.tga",
     "gone\\033]0;pwned\\007.tga",
     Outcome::OpenFailed},
#ifndef _WIN32
    // Windows file names hold no control characters, nor bytes that are
    // not UTF-8.
    {{"osc_title"}, "x\x1B]0;pwned\x07.tga", "x\\033]0;pwned\\007.tga", Outcome::Small},
    {{"clear_screen"}, "\x1B[2J.tga", "\\033[2J.tga", Outcome::Small},
    {{"bel"}, "bell\x07.tga", "bell\\007.tga", Outcome::Small},
    {{"carriage_return"}, "over\rwrite.tga", "over\\015write.tga", Outcome::Small},
    {{"line_feed"}, "two\nlines.tga", "two\\012lines.tga", Outcome::Small},
    {{"tab"}, "tab\t.tga", "tab\\011.tga", Outcome::Small},
    {{"del"}, "del\x7F.tga", "del\\177.tga", Outcome::Small},
    {{"c1_csi"},
     "csi\xC2\x9B"
     "2J.tga",
     "csi\\302\\2332J.tga",
     Outcome::Small},
    {{"lone_9b"},
     "csi\x9B"
     "2J.tga",
     "csi\\2332J.tga",
     Outcome::Small},
    {{"ff"}, "\xFF.tga", "\\377.tga", Outcome::Small},
    {{"not_small"}, "large\x1B[2J.tga", "large\\033[2J.tga", Outcome::NotSmall, 50, 60},
    {{"read_failed"}, "short\x1B[2J.tga", "short\\033[2J.tga", Outcome::ReadFailed},
    {{"wrong_depth"}, "depth\x1B[2J.tga", "depth\\033[2J.tga", Outcome::WrongDepth},
#endif
};

// The file a case probes, if it names one.
bool name_case_file(const NameCase &c, std::string &content)
{
    const std::string header = as_string(tga_header(c.width, c.height, 24));
    switch (c.outcome) {
    case Outcome::Small:
    case Outcome::NotSmall:
        content = header;
        return true;
    case Outcome::ReadFailed:
        content = header.substr(0, 17);
        return true;
    case Outcome::WrongDepth:
        content = as_string(tga_header(c.width, c.height, 8));
        return true;
    case Outcome::OpenFailed:
        break;
    }
    return false;
}

// Every file the cases name, made once in a directory the children run in.
class E2e : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        ASSERT_TRUE(dir->ok());
#ifndef _WIN32
        // World-readable, so that the user nobody can run a copy of the tool
        // from it (UnreadableFileFailsToOpen).
        chmod(dir->path().c_str(), 0755);
#endif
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
            {"a&b^c.tga", as_string(tga_header(23, 24, 24))},
#ifndef _WIN32
            {"line\nbreak \xFF\xFE.tga", as_string(tga_header(6, 7, 24))},
#endif
            // CR, LF and 0x1A all over the header: any text-mode
            // translation would shift the fields or end the read early.
            {"crlf.tga", std::string("\x0D\x0A\x1A\x0D\x0A\x1A\x0D\x0A\x0D\x0A\x1A\x0D\x1A\x00"
                                     "\x0D\x00\x18\x0A",
                                     18)},
            {"secret.tga", as_string(tga_header(3, 3, 24))},
            {"テクスチャ.tga", as_string(tga_header(9, 10, 24))},
            {"Привет.tga", as_string(tga_header(11, 12, 24))},
            {"שלום.tga", as_string(tga_header(25, 26, 24))},
            {"café.tga", as_string(tga_header(13, 14, 24))},
            {"텍스처.tga", as_string(tga_header(19, 20, 24))},
            {"sprites🎨/icon.tga", as_string(tga_header(15, 16, 24))},
            {"adir/x.tga", as_string(tga_header(17, 18, 24))},
            {DEEP_PATH.c_str(), as_string(tga_header(21, 22, 24))},
        };
        make_dir(*dir / "adir");
        make_dir(*dir / "sprites🎨");
        for (std::size_t end = DEEP_FOLDER.find('/'); end != std::string::npos;
             end = DEEP_FOLDER.find('/', end + 1))
            make_dir(*dir / DEEP_FOLDER.substr(0, end));
#ifdef __linux__
        // Where PATH_MAX is 4,096, made relative to the folder, as the tool
        // is given it: the one-write table runs on Linux alone.
        const std::filesystem::path home = std::filesystem::current_path();
        std::filesystem::current_path(dir->path());
        for (std::size_t end = LONG_FOLDER.find('/'); end != std::string::npos;
             end = LONG_FOLDER.find('/', end + 1))
            make_dir(LONG_FOLDER.substr(0, end));
        ASSERT_TRUE(write_file(PATH_4080, as_string(tga_header(31, 30, 24))));
        std::filesystem::current_path(home);
#endif
        for (const auto &f : files)
            make(f.name, f.content);
        for (const NameCase &c : NAME_CASES) {
            std::string content;
            if (name_case_file(c, content))
                make(c.path, content);
        }
#ifndef _WIN32
        chmod((*dir / "secret.tga").c_str(), 0);
        mkfifo((*dir / "fifo").c_str(), 0644);
#endif
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    static Result run(const Launch &l)
    {
        return run_child(dir->path(), l);
    }

    // A file system may refuse a name that is not UTF-8 (EILSEQ), as
    // macOS's APFS does; the cases that need such a file then skip.
    static void make(const std::string &name, const std::string &content)
    {
        if (write_file(*dir / name, content))
            return;
        ASSERT_EQ(errno, EILSEQ) << "cannot make " << name << ": " << std::strerror(errno);
        refused.push_back(name);
    }
    static bool was_refused(const std::vector<std::string> &args)
    {
        return std::find_first_of(args.begin(), args.end(), refused.begin(), refused.end()) !=
               args.end();
    }

    static TempDir *dir;
    static std::vector<std::string> refused;
};
TempDir *E2e::dir = nullptr;
std::vector<std::string> E2e::refused;

#define SKIP_IF_REFUSED(args)                                                                      \
    do {                                                                                           \
        if (was_refused(args))                                                                     \
            GTEST_SKIP() << "this file system takes only UTF-8 names";                             \
    } while (0)

struct Case : table::Row {
    std::vector<std::string> args;
    int status;
    std::string out, err;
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
    {{"no_argument"}, {}, 2, "", USAGE},
    {{"two_arguments"}, {"small.tga", "small.tga"}, 2, "", USAGE},
    {{"three_arguments"}, {"a", "b", "c"}, 2, "", USAGE},
    {{"missing_file"}, {"missing.tga"}, 0, "", open_failed("missing.tga")},
    {{"empty_file"}, {"empty.tga"}, 0, "", read_failed("empty.tga")},
    {{"seventeen_bytes"}, {"short.tga"}, 0, "", read_failed("short.tga")},
    {{"depth_8"}, {"depth8.tga"}, 2, "", "Wrong bitdepth (    8) : depth8.tga\n"},
    {{"depth_23"}, {"depth23.tga"}, 2, "", "Wrong bitdepth (   23) : depth23.tga\n"},
    {{"not_small"}, {"large.tga"}, 0, "large.tga is not small tgafile (33,32)\n", ""},
    {{"height_unsigned"}, {"tall.tga"}, 0, "tall.tga is not small tgafile (1,65535)\n", ""},
    {{"small"}, {"small.tga"}, 1, "small.tga is small tgafile (32,32)\n", ""},
    // The argument is a path, never an option, and is printed as given.
    {{"dash_dash"}, {"--"}, 0, "", open_failed("--")},
    {{"dash"}, {"-"}, 0, "", open_failed("-")},
    {{"dash_h"}, {"-h"}, 0, "", open_failed("-h")},
    {{"dash_dash_help"}, {"--help"}, 0, "", open_failed("--help")},
    {{"dash_file"}, {"-x.tga"}, 1, "-x.tga is small tgafile (8,8)\n", ""},
    {{"empty_argument"}, {""}, 0, "", open_failed("")},
    {{"relative_path"},
     {"./adir/../small.tga"},
     1,
     "./adir/../small.tga is small tgafile (32,32)\n",
     ""},
    {{"blank_and_percent"}, {"a b%s%n%d.tga"}, 1, "a b%s%n%d.tga is small tgafile (4,5)\n", ""},
    {{"missing_percent"}, {"%s%n.tga"}, 0, "", open_failed("%s%n.tga")},
    // What a shell or cmd would take apart, and the quoting of a Windows
    // command line: blanks, quotes, backslashes before a quote, & and ^.
    {{"ampersand_caret"}, {"a&b^c.tga"}, 1, "a&b^c.tga is small tgafile (23,24)\n", ""},
    {{"quotes"}, {"say \"hi\".tga"}, 0, "", open_failed("say \"hi\".tga")},
    {{"backslashes_before_quote"}, {"a\\\\\"b"}, 0, "", open_failed("a\\\\\"b")},
    {{"trailing_backslashes"}, {"gone dir\\\\"}, 0, "", open_failed("gone dir\\\\")},
    {{"longer_than_path_max"}, {LONG_PATH}, 0, "", open_failed(LONG_PATH)},
    {{"relative_1000_characters"}, {DEEP_PATH}, 1, DEEP_PATH + " is small tgafile (21,22)\n", ""},
    // Any name the user can type, printed as the UTF-8 bytes it was given.
    {{"japanese"}, {"テクスチャ.tga"}, 1, "テクスチャ.tga is small tgafile (9,10)\n", ""},
    {{"cyrillic"}, {"Привет.tga"}, 1, "Привет.tga is small tgafile (11,12)\n", ""},
    {{"accented"}, {"café.tga"}, 1, "café.tga is small tgafile (13,14)\n", ""},
    {{"korean"}, {"텍스처.tga"}, 1, "텍스처.tga is small tgafile (19,20)\n", ""},
    {{"emoji_folder"},
     {"sprites🎨/icon.tga"},
     1,
     "sprites🎨/icon.tga is small tgafile (15,16)\n",
     ""},
    // Odd files.
    {{"binary_mode"}, {"crlf.tga"}, 1, "crlf.tga is small tgafile (26,13)\n", ""},
    {{"folder"}, {"adir"}, 0, "", read_failed("adir")},
    {{"this_folder"}, {"."}, 0, "", read_failed(".")},
#ifdef _WIN32
    // A backslash separates folders there; elsewhere it is part of a name.
    {{"backslash_separator"}, {"adir\\x.tga"}, 1, "adir\\x.tga is small tgafile (17,18)\n", ""},
#else
    // Windows file names hold no line feed, and no bytes that are not UTF-8.
    {{"newline_not_utf8"},
     {"line\nbreak \xFF\xFE.tga"},
     1,
     "line\nbreak \xFF\xFE.tga is small tgafile (6,7)\n",
     ""},
    {{"dev_zero"}, {"/dev/zero"}, 2, "", "Wrong bitdepth (    0) : /dev/zero\n"},
    // Opening a FIFO blocks until a writer comes: a tool that opened its
    // first argument despite the second would hang here.
    {{"usage_opens_nothing"}, {"fifo", "small.tga"}, 2, "", USAGE},
#endif
};

class Outcomes : public E2e, public testing::WithParamInterface<Case> {};

TEST_P(Outcomes, StatusAndBothStreams)
{
    const Case &c = GetParam();
    SKIP_IF_REFUSED(c.args);
    expect_run(run({c.args}), c.status, c.out, c.err);
}

KESTRUM_TABLE(Outcomes, CASES);

// What a person at a console reads. The terminal is a pseudo-terminal, or
// on Windows a pseudo console: its text is what the console drew, so a
// name shows right only if the tool wrote it as text, not as bytes for the
// console to decode in its own code page. A stream that is not the
// terminal (a File) keeps getting the same bytes as a pipe.
struct ConsoleCase : table::Row {
    std::vector<std::string> args;
    Sink out, err;
    int status;
    std::string screen; // what the terminal shows
    std::string file{}; // what reached the stream that is a File
};

// wine 8's console draws each half of a UTF-16 surrogate pair as U+FFFD,
// where a real console draws the code point: two of them still show that
// the tool wrote the pair, not the four UTF-8 bytes.
std::string as_wine_draws(const std::string &screen)
{
    std::string drawn;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (static_cast<unsigned char>(screen[i]) >= 0xF0) {
            drawn += "\uFFFD\uFFFD";
            i += 3;
        } else {
            drawn += screen[i];
        }
    }
    return drawn;
}

constexpr Sink TERM = Sink::Terminal;

const ConsoleCase CONSOLE_CASES[] = {
    {{"japanese"}, {"テクスチャ.tga"}, TERM, TERM, 1, "テクスチャ.tga is small tgafile (9,10)\n"},
    {{"japanese_missing"}, {"ない.tga"}, TERM, TERM, 0, open_failed("ない.tga")},
    {{"cyrillic"}, {"Привет.tga"}, TERM, TERM, 1, "Привет.tga is small tgafile (11,12)\n"},
    {{"cyrillic_missing"}, {"Пока.tga"}, TERM, TERM, 0, open_failed("Пока.tga")},
    {{"korean"}, {"텍스처.tga"}, TERM, TERM, 1, "텍스처.tga is small tgafile (19,20)\n"},
    {{"korean_missing"}, {"없음.tga"}, TERM, TERM, 0, open_failed("없음.tga")},
    {{"accented"}, {"café.tga"}, TERM, TERM, 1, "café.tga is small tgafile (13,14)\n"},
    {{"accented_missing"}, {"crème.tga"}, TERM, TERM, 0, open_failed("crème.tga")},
    {{"emoji_folder"},
     {"sprites🎨/icon.tga"},
     TERM,
     TERM,
     1,
     "sprites🎨/icon.tga is small tgafile (15,16)\n"},
    // Right-to-left letters are letters, and show as they are: how the
    // line is then laid out is the terminal's rule, not the tool's.
    {{"hebrew"}, {"שלום.tga"}, TERM, TERM, 1, "שלום.tga is small tgafile (25,26)\n"},
    {{"usage"}, {}, TERM, TERM, 2, USAGE},
    {{"escaped_name_error_on_terminal"},
     {"gone\x1B[2J.tga"},
     Sink::File,
     TERM,
     0,
     open_failed("gone\\033[2J.tga")},
    {{"escaped_name_error_to_file"},
     {"gone\x1B[2J.tga"},
     TERM,
     Sink::File,
     0,
     "",
     open_failed("gone\x1B[2J.tga")},
    // Each stream is judged on its own.
    {{"error_to_file"}, {"ない.tga"}, TERM, Sink::File, 0, "", open_failed("ない.tga")},
    {{"verdict_to_file"},
     {"テクスチャ.tga"},
     Sink::File,
     TERM,
     1,
     "",
     "テクスチャ.tga is small tgafile (9,10)\n"},
};

class Console : public E2e, public testing::WithParamInterface<ConsoleCase> {};

TEST_P(Console, ShowsTheNameAsText)
{
    const ConsoleCase &c = GetParam();
    Launch l;
    l.args = c.args;
    l.out = c.out;
    l.err = c.err;
    const Result r = run(l);
    EXPECT_FALSE(r.timed_out) << "hung";
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.terminal, under_wine() ? as_wine_draws(c.screen) : c.screen);
    if (c.out == Sink::File) {
        EXPECT_EQ(r.out, c.file);
    }
    if (c.err == Sink::File) {
        EXPECT_EQ(r.err, c.file);
    }
}

KESTRUM_TABLE(Console, CONSOLE_CASES);

#ifdef _WIN32
// Nearly the most that a command line holds, with room for the programs'
// paths: each is one UTF-16 unit that shows as twelve bytes, \342\200\256.
// The console wraps the line at its width; the whole of it is there.
TEST_F(E2e, MostBidiControlsShowWholeOnAConsole)
{
    const std::string name = repeated("\u202E", 30000);
    const std::string shown = repeated("\\342\\200\\256", 30000);
    Launch l;
    l.args = {name};
    l.out = Sink::File;
    l.err = Sink::Terminal;
    const Result r = run(l);
    EXPECT_EQ(r.status, 0);
    std::string unwrapped = r.terminal;
    unwrapped.erase(std::remove(unwrapped.begin(), unwrapped.end(), '\n'), unwrapped.end());
    EXPECT_TRUE(unwrapped == "KESTRUM: Can't open " + shown + " for reading")
        << "the console showed " << r.terminal.size() << " bytes";
}
#endif

// The line a name case ends in, naming the file as path.
struct NameLine {
    int status;
    std::string out, err;
};

NameLine name_line(const NameCase &c, const std::string &path)
{
    const std::string size = "(" + std::to_string(c.width) + "," + std::to_string(c.height) + ")\n";
    switch (c.outcome) {
    case Outcome::Small:
        return {1, path + " is small tgafile " + size, ""};
    case Outcome::NotSmall:
        return {0, path + " is not small tgafile " + size, ""};
    case Outcome::OpenFailed:
        return {0, "", open_failed(path)};
    case Outcome::ReadFailed:
        return {0, "", read_failed(path)};
    case Outcome::WrongDepth:
        break;
    }
    return {2, "", "Wrong bitdepth (    8) : " + path + "\n"};
}

// True if the only control bytes in what a terminal was sent end lines.
bool only_line_ends(const std::string &bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool line_end = (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ||
                              (c == '\n' && i > 0 && bytes[i - 1] == '\r');
        if ((c < 0x20 || c == 0x7F) && !line_end)
            return false;
    }
    return true;
}

class ControlNames : public E2e, public testing::WithParamInterface<NameCase> {};

TEST_P(ControlNames, EscapedOnATerminalAsTheyStandThroughAPipe)
{
    const NameCase &c = GetParam();
    SKIP_IF_REFUSED({c.path});
    const NameLine piped = name_line(c, c.path);
    expect_run(run({{c.path}}), piped.status, piped.out, piped.err);

    const NameLine shown = name_line(c, c.shown);
    Launch l;
    l.args = {c.path};
    l.out = l.err = Sink::Terminal;
    const Result r = run(l);
    EXPECT_FALSE(r.timed_out) << "hung";
    EXPECT_EQ(r.status, shown.status);
    EXPECT_EQ(r.terminal, shown.out + shown.err);
    // A Windows console draws with escape sequences of its own.
    if (!WINDOWS) {
        EXPECT_TRUE(only_line_ends(r.terminal_bytes)) << testing::PrintToString(r.terminal_bytes);
    }
}

KESTRUM_TABLE(ControlNames, NAME_CASES);

#ifndef _WIN32
// A pipe, a FIFO or a slow network file system hands the header over in
// pieces; it counts as read only once all 18 bytes are in.
struct PiecesCase : table::Row {
    std::vector<std::size_t> pieces; // bytes per write, with a pause between
    bool held_open;                  // the writer keeps its end open after them
    int status;
    std::string out, err;
};

class HeaderInPieces : public E2e, public testing::WithParamInterface<PiecesCase> {};

TEST_P(HeaderInPieces, IsGatheredWhole)
{
    const PiecesCase &c = GetParam();
    const std::string fifo = std::string("pieces-") + c.name;
    ASSERT_EQ(mkfifo((*dir / fifo).c_str(), 0644), 0);
    const FifoWriter writer(*dir / fifo, as_string(tga_header(32, 32, 24)), c.pieces, c.held_open);
    ASSERT_TRUE(writer.ok());
    const Result r = run({{fifo}});
    expect_run(r, c.status, c.out, c.err);
}

const PiecesCase PIECES_CASES[] = {
    {{"three_writes"}, {6, 6, 6}, false, 1, "pieces-three_writes is small tgafile (32,32)\n", ""},
    {{"closed_after_ten"}, {10}, false, 0, "", read_failed("pieces-closed_after_ten")},
    // Nothing past the header is read: the verdict comes while the writer
    // still holds its end open, where a 19th byte would wait for ever.
    {{"held_open_after_eighteen"},
     {18},
     true,
     1,
     "pieces-held_open_after_eighteen is small tgafile (32,32)\n",
     ""},
};

KESTRUM_TABLE(HeaderInPieces, PIECES_CASES);
#endif

#ifndef _WIN32
// Each line is one write, whatever its length: probes run in parallel on
// one pipe then never cut into each other's lines. A SOCK_SEQPACKET sink
// keeps the writes apart, as a pipe does not.
struct WritesCase : table::Row {
    std::vector<std::string> args;
    std::string out, err; // each the one write to that stream, or none
};

const std::string PATH_4000 = std::string(3990, 'p') + "/gone.tga";
const std::string ARGUMENT_100K = std::string(100000, 'q');

const WritesCase WRITES_CASES[] = {
    {{"verdict"}, {"small.tga"}, "small.tga is small tgafile (32,32)\n", ""},
    {{"usage_two_lines"}, {}, "", USAGE},
    {{"control_name"},
     {"x\x1B]0;pwned\x07.tga"},
     "x\x1B]0;pwned\x07.tga is small tgafile (5,6)\n",
     ""},
    {{"deep_verdict"}, {DEEP_PATH}, DEEP_PATH + " is small tgafile (21,22)\n", ""},
    {{"verdict_past_4096_bytes"}, {PATH_4080}, PATH_4080 + " is small tgafile (31,30)\n", ""},
    {{"path_4000_bytes"}, {PATH_4000}, "", open_failed(PATH_4000)},
    {{"argument_100k"}, {ARGUMENT_100K}, "", open_failed(ARGUMENT_100K)},
};

class OneWrite : public E2e, public testing::WithParamInterface<WritesCase> {};

TEST_P(OneWrite, EachLineIsOneWrite)
{
    const WritesCase &c = GetParam();
    if (!writes_sink_available())
        GTEST_SKIP() << "no SOCK_SEQPACKET sockets here";
    Launch l;
    l.args = c.args;
    l.out = l.err = Sink::Writes;
    const Result r = run(l);
    EXPECT_FALSE(r.timed_out) << "hung";
    const auto one = [](const std::string &line) {
        return line.empty() ? std::vector<std::string>{} : std::vector<std::string>{line};
    };
    // Sizes, not bytes, on failure: a line may be 100 kB long.
    const auto sizes = [](const std::vector<std::string> &writes) {
        std::string s = std::to_string(writes.size()) + " writes:";
        for (const std::string &w : writes)
            s += " " + std::to_string(w.size());
        return s;
    };
    EXPECT_TRUE(r.out_writes == one(c.out)) << "stdout had " << sizes(r.out_writes);
    EXPECT_TRUE(r.err_writes == one(c.err)) << "stderr had " << sizes(r.err_writes);
}

KESTRUM_TABLE(OneWrite, WRITES_CASES);
#endif

#ifdef _WIN32
// What a pipe gets on Windows, byte for byte, no CR LF folded: every line
// ends in CR LF, as a text-mode stream would write it. The arguments go
// as UTF-16, as Windows holds them: a lone surrogate, which UTF-8 cannot
// carry, reaches the tool as U+FFFD, and names nothing it can open.
struct PipeBytesCase : table::Row {
    std::vector<std::wstring> args;
    int status;
    std::string out, err; // as they arrive
};

const PipeBytesCase PIPE_BYTES_CASES[] = {
    {{"verdict"}, {L"small.tga"}, 1, "small.tga is small tgafile (32,32)\r\n", ""},
    {{"usage"},
     {},
     2,
     "",
     "KESTRUM: usage kestrum filename\r\nReturns 1 if small (32x32 or less), else returns 0\r\n"},
    {{"lone_surrogate"},
     {L"x\xD800.tga"},
     0,
     "",
     "KESTRUM: Can't open x\xEF\xBF\xBD.tga for reading\r\n"},
};

class PipeBytes : public E2e, public testing::WithParamInterface<PipeBytesCase> {};

TEST_P(PipeBytes, AsTheyArrive)
{
    const PipeBytesCase &c = GetParam();
    Launch l;
    l.wide_args = c.args;
    const Result r = run(l);
    EXPECT_FALSE(r.timed_out) << "hung";
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out_bytes, c.out);
    EXPECT_EQ(r.err_bytes, c.err);
}

KESTRUM_TABLE(PipeBytes, PIPE_BYTES_CASES);

TEST_F(E2e, DriveLetterPath)
{
    const std::string path = absolute(*dir / "café.tga");
    ASSERT_EQ(path[1], ':');
    expect_run(run({{path}}), 1, path + " is small tgafile (13,14)\n", "");
}
#endif

TEST_F(E2e, Absolute1000Characters)
{
    const std::string path = absolute(*dir / DEEP_PATH);
    ASSERT_GT(path.size(), 1000U);
    expect_run(run({{path}}), 1, path + " is small tgafile (21,22)\n", "");
}

TEST_F(E2e, UsageNamesTheToolWhateverItsName)
{
    if (runner_kind() == RunnerKind::Native && !kestrum_runner().empty())
        GTEST_SKIP()
            << "KESTRUM_RUNNER_KIND does not say how KESTRUM_RUNNER is given a program name";
    Launch l;
    l.argv0 = WINDOWS ? "C:\\Tools\\renamed-probe.exe" : "/usr/local/bin/renamed-probe";
    expect_run(run(l), 2, "", USAGE);
}

// A header followed by a hole: the probe reads 18 bytes whatever the size,
// so it answers at once. A 32-bit build without large-file support cannot
// even open a file of 2 GiB or more.
struct LargeCase : table::Row {
    long long size;
};

class LargeFile : public E2e, public testing::WithParamInterface<LargeCase> {};

TEST_P(LargeFile, CostsOnlyItsHeader)
{
    const LargeCase &c = GetParam();
    const std::string name = std::string(c.name) + ".tga";
    const std::string path = *dir / name;
    ASSERT_TRUE(write_file(path, as_string(tga_header(16, 16, 24))));
    std::error_code ec;
    std::filesystem::resize_file(fs_path(path), static_cast<std::uintmax_t>(c.size), ec);
    if (ec)
        GTEST_SKIP() << "this file system cannot hold a sparse file of " << c.size
                     << " bytes: " << ec.message();
    const auto start = std::chrono::steady_clock::now();
    expect_run(run({{name}}), 1, name + " is small tgafile (16,16)\n", "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
        << "reading past the header?";
    std::filesystem::remove(fs_path(path), ec);
}

const LargeCase LARGE_CASES[] = {
    {{"largest_32_bit_offset"}, (1LL << 31) - 1},
    {{"two_gib"}, 1LL << 31},
    {{"four_gib_and_a_header"}, (1LL << 32) + 18},
    {{"sixty_four_gib"}, 64LL << 30},
};

KESTRUM_TABLE(LargeFile, LARGE_CASES);

#ifndef _WIN32
// POSIX systems take no path of PATH_MAX bytes or more (4,096 on Linux,
// 1,024 on macOS), however real the file: such a path cannot be opened.
TEST_F(E2e, RealFilePastPathMaxFailsToOpen)
{
    // Made, and removed, a folder at a time, each relative to the last,
    // since no call takes the whole path.
    const std::string level(200, 'l');
    std::vector<int> folders{open(dir->path().c_str(), O_RDONLY | O_DIRECTORY)};
    std::string path;
    while (path.size() < 4900 && folders.back() >= 0) {
        mkdirat(folders.back(), level.c_str(), 0755);
        folders.push_back(openat(folders.back(), level.c_str(), O_RDONLY | O_DIRECTORY));
        path += level + "/";
    }
    ASSERT_GE(folders.back(), 0);
    const int f = openat(folders.back(), "small.tga", O_WRONLY | O_CREAT, 0644);
    const std::string header = as_string(tga_header(16, 16, 24));
    ASSERT_EQ(write(f, header.data(), header.size()), static_cast<ssize_t>(header.size()));
    close(f);
    path += "small.tga";
    expect_run(run({{path}}), 0, "", open_failed(path));
    unlinkat(folders.back(), "small.tga", 0);
    for (std::size_t i = folders.size() - 1; i > 0; --i) {
        close(folders[i]);
        unlinkat(folders[i - 1], level.c_str(), AT_REMOVEDIR);
    }
    close(folders[0]);
}

// Permission bits do not stop a read on Windows.
TEST_F(E2e, UnreadableFileFailsToOpen)
{
    // nobody may not be able to reach the build tree (a checkout in root's
    // 0700 home, say), so it runs a copy from the world-readable test folder.
    Launch control;
    control.bin = *dir / "kestrum-copy";
    ASSERT_TRUE(copy_executable(kestrum_bin(), control.bin));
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
#endif

// Output that cannot be written changes neither the run nor its status.
struct StreamCase : table::Row {
    Sink sink;
    std::vector<std::string> args;
    int status;
};

class BrokenStreams : public E2e, public testing::WithParamInterface<StreamCase> {};

TEST_P(BrokenStreams, StatusStands)
{
    const StreamCase &c = GetParam();
#ifndef _WIN32
    if (c.sink == Sink::DevFull && access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "there is no /dev/full here (macOS has none)";
#endif
    Launch l;
    l.args = c.args;
    l.out = l.err = c.sink;
    const Result r = run(l);
    EXPECT_FALSE(r.timed_out) << "hung";
    EXPECT_EQ(r.signal, 0) << "killed by a signal";
    EXPECT_EQ(r.status, c.status);
}

// On Windows a closed stream is a NULL standard handle, and a pipe whose
// reader is gone fails the write with ERROR_NO_DATA.
const StreamCase STREAM_CASES[] = {
#ifndef _WIN32
    {{"small_dev_full"}, Sink::DevFull, {"small.tga"}, 1},
    {{"large_dev_full"}, Sink::DevFull, {"large.tga"}, 0},
    {{"usage_dev_full"}, Sink::DevFull, {}, 2},
#endif
    {{"small_null"}, Sink::Null, {"small.tga"}, 1},
    {{"usage_null"}, Sink::Null, {}, 2},
    {{"small_closed"}, Sink::Closed, {"small.tga"}, 1},
    {{"large_closed"}, Sink::Closed, {"large.tga"}, 0},
    {{"usage_closed"}, Sink::Closed, {}, 2},
    {{"small_no_reader"}, Sink::NoReader, {"small.tga"}, 1},
    {{"large_no_reader"}, Sink::NoReader, {"large.tga"}, 0},
    {{"usage_no_reader"}, Sink::NoReader, {}, 2},
};

KESTRUM_TABLE(BrokenStreams, STREAM_CASES);

} // namespace
