// The tool as scripts see it: a child process, its exit status and the
// exact bytes on its two streams. Each row names its test: the file it
// makes in the folder the tool runs in (harness.h), the arguments, the
// status, and the one line, on its stream, with what a terminal shows of
// it where the name is escaped there. Which binary runs, and how, is up
// to child.h: by default the kestrum of this build. A row that cannot
// exist on a platform sits in that platform's table.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

const std::string USAGE = "KESTRUM: usage kestrum filename\n"
                          "Returns 1 if small (32x32 or less), else returns 0";

// Pixels after a header, which nothing reads.
const std::string PIXELS(64, '\x7F');

// Asset trees nest deep: a relative path of over 1,000 characters, far past
// the 260 at which Windows refuses a path unless it is given in its
// extended-length form.
const std::string DEEP_PATH = [] {
    std::string p;
    for (int level = 0; level < 10; ++level)
        p += std::string(100, static_cast<char>('a' + level)) + "/";
    return p + "deep.tga";
}();

// Longer than PATH_MAX on any POSIX system; it names nothing.
const std::string LONG_PATH = repeated("deep/", 1640) + "x.tga";

// A path of 4,000 bytes, which names nothing.
const std::string PATH_4000 = std::string(3990, 'p') + "/gone.tga";

// CR, LF and 0x1A all over the header, a 13 x 10 image of depth 32: any
// text-mode translation would shift the fields or end the read early.
const std::string CRLF_HEADER("\x0A\x0D\x1A\x0A\x0D\x1A\x0A\x0D\x0A\x0D\x1A\x0A\x0D\x00"
                              "\x0A\x00\x20\x0D",
                              18);

// Each row through pipes.
class Outcomes : public testing::TestWithParam<Row> {};

TEST_P(Outcomes, StatusAndLine)
{
    expect_through_pipes(GetParam());
}

const Row OUTCOMES[] = {
    // The six outcomes.
    {{"no_argument"}, {}, {}, 2, err(USAGE)},
    {{"two_arguments"}, {"small.tga", tga(16, 16, 24)}, {"small.tga", "small.tga"}, 2, err(USAGE)},
    {{"three_arguments"}, {}, {"a", "b", "c"}, 2, err(USAGE)},
    {{"missing_file"}, {}, {"missing.tga"}, 0, err("KESTRUM: Can't open missing.tga for reading")},
    {{"empty_file"},
     {"empty.tga", ""},
     {"empty.tga"},
     0,
     err("KESTRUM: error reading from empty.tga")},
    {{"seventeen_bytes"},
     {"short.tga", tga(16, 16, 24).substr(0, 17)},
     {"short.tga"},
     0,
     err("KESTRUM: error reading from short.tga")},
    {{"depth_8"},
     {"depth8.tga", tga(16, 16, 8)},
     {"depth8.tga"},
     2,
     err("Wrong bitdepth (    8) : depth8.tga")},
    {{"depth_23"}, {"d.tga", tga(2, 2, 23)}, {"d.tga"}, 2, err("Wrong bitdepth (   23) : d.tga")},
    {{"not_small"},
     {"wide.tga", tga(33, 32, 24) + PIXELS},
     {"wide.tga"},
     0,
     out("wide.tga is not small tgafile (33,32)")},
    {{"height_unsigned"},
     {"tall.tga", tga(1, 65535, 32)},
     {"tall.tga"},
     0,
     out("tall.tga is not small tgafile (1,65535)")},
    {{"small"},
     {"limit.tga", tga(32, 32, 24) + PIXELS},
     {"limit.tga"},
     1,
     out("limit.tga is small tgafile (32,32)")},
    // The argument is a path, never an option, and is printed as given.
    {{"dash_dash"}, {}, {"--"}, 0, err("KESTRUM: Can't open -- for reading")},
    {{"dash"}, {}, {"-"}, 0, err("KESTRUM: Can't open - for reading")},
    {{"dash_h"}, {}, {"-h"}, 0, err("KESTRUM: Can't open -h for reading")},
    {{"dash_dash_help"}, {}, {"--help"}, 0, err("KESTRUM: Can't open --help for reading")},
    {{"dash_file"}, {"-x.tga", tga(8, 8, 32)}, {"-x.tga"}, 1, out("-x.tga is small tgafile (8,8)")},
    {{"empty_argument"}, {}, {""}, 0, err("KESTRUM: Can't open  for reading")},
    {{"relative_path"},
     {"adir/../limit.tga", tga(32, 32, 24)},
     {"./adir/../limit.tga"},
     1,
     out("./adir/../limit.tga is small tgafile (32,32)")},
    {{"blank_and_percent"},
     {"a b%s%n%d.tga", tga(4, 5, 24)},
     {"a b%s%n%d.tga"},
     1,
     out("a b%s%n%d.tga is small tgafile (4,5)")},
    {{"missing_percent"}, {}, {"%s%n.tga"}, 0, err("KESTRUM: Can't open %s%n.tga for reading")},
    // What a shell or cmd would take apart, and the quoting of a Windows
    // command line: blanks, quotes, backslashes before a quote, & and ^.
    {{"ampersand_caret"},
     {"a&b^c.tga", tga(23, 24, 24)},
     {"a&b^c.tga"},
     1,
     out("a&b^c.tga is small tgafile (23,24)")},
    {{"quotes"}, {}, {"say \"hi\".tga"}, 0, err("KESTRUM: Can't open say \"hi\".tga for reading")},
    {{"backslashes_before_quote"},
     {},
     {"a\\\\\"b"},
     0,
     err("KESTRUM: Can't open a\\\\\"b for reading")},
    {{"trailing_backslashes"},
     {},
     {"gone dir\\\\"},
     0,
     err("KESTRUM: Can't open gone dir\\\\ for reading")},
    // Paths of every length; on Windows, one whose full form reaches 260
    // characters opens in its extended-length form.
    {{"longer_than_path_max"},
     {},
     {LONG_PATH},
     0,
     err("KESTRUM: Can't open " + LONG_PATH + " for reading")},
    {{"path_4000_bytes"},
     {},
     {PATH_4000},
     0,
     err("KESTRUM: Can't open " + PATH_4000 + " for reading")},
    {{"relative_1000_characters"},
     {DEEP_PATH, tga(21, 22, 24)},
     {DEEP_PATH},
     1,
     out(DEEP_PATH + " is small tgafile (21,22)")},
    {{"absolute_1000_characters"},
     {DEEP_PATH, tga(21, 22, 24)},
     {here(DEEP_PATH)},
     1,
     out(here(DEEP_PATH) + " is small tgafile (21,22)")},
    // On Windows a drive letter.
    {{"absolute"},
     {"café.tga", tga(13, 14, 24)},
     {here("café.tga")},
     1,
     out(here("café.tga") + " is small tgafile (13,14)")},
    // Odd files.
    {{"binary_mode"},
     {"crlf.tga", CRLF_HEADER},
     {"crlf.tga"},
     1,
     out("crlf.tga is small tgafile (13,10)")},
    {{"folder"}, folder("adir"), {"adir"}, 0, err("KESTRUM: error reading from adir")},
    {{"this_folder"}, {}, {"."}, 0, err("KESTRUM: error reading from .")},
    // A header before a hole: the probe reads 18 bytes whatever the size
    // (the cost check counts what it does). A 32-bit build without
    // large-file support cannot even open a file of 2 GiB or more.
    {{"largest_32_bit_offset"},
     sparse("h.tga", tga(16, 16, 24), (1LL << 31) - 1),
     {"h.tga"},
     1,
     out("h.tga is small tgafile (16,16)")},
    {{"two_gib"},
     sparse("h.tga", tga(16, 16, 24), 1LL << 31),
     {"h.tga"},
     1,
     out("h.tga is small tgafile (16,16)")},
    {{"four_gib_and_a_header"},
     sparse("h.tga", tga(16, 16, 24), (1LL << 32) + 18),
     {"h.tga"},
     1,
     out("h.tga is small tgafile (16,16)")},
    {{"sixty_four_gib"},
     sparse("h.tga", tga(16, 16, 24), 64LL << 30),
     {"h.tga"},
     1,
     out("h.tga is small tgafile (16,16)")},
};

KESTRUM_TABLE(Outcomes, OUTCOMES);

#ifndef _WIN32
// POSIX systems take no path of PATH_MAX bytes or more (4,096 on Linux,
// 1,024 on macOS), however real the file: 25 folders of 200 characters.
const std::string PAST_PATH_MAX = repeated(std::string(200, 'l') + "/", 25) + "small.tga";

// What cannot exist on Windows: a FIFO, /dev/zero, an argument longer
// than a whole Windows command line, a real file that cannot be opened.
const Row POSIX_OUTCOMES[] = {
    {{"real_file_past_path_max"},
     {PAST_PATH_MAX, tga(16, 16, 24)},
     {PAST_PATH_MAX},
     0,
     err("KESTRUM: Can't open " + PAST_PATH_MAX + " for reading")},
    {{"dev_zero"}, {}, {"/dev/zero"}, 2, err("Wrong bitdepth (    0) : /dev/zero")},
    // Opening a FIFO blocks until a writer comes: a tool that opened its
    // first argument despite the second would hang here.
    {{"usage_opens_nothing"}, fifo("fifo"), {"fifo", "small.tga"}, 2, err(USAGE)},
    // A pipe, a FIFO or a slow network file system hands the header over
    // in pieces; it counts as read only once all 18 bytes are in.
    {{"three_writes"},
     fed("pieces.tga", tga(32, 32, 24), {6, 6, 6}),
     {"pieces.tga"},
     1,
     out("pieces.tga is small tgafile (32,32)")},
    {{"closed_after_ten"},
     fed("pieces.tga", tga(32, 32, 24), {10}),
     {"pieces.tga"},
     0,
     err("KESTRUM: error reading from pieces.tga")},
    // Nothing past the header is read: the verdict comes while the writer
    // still holds its end open, where a 19th byte would wait for ever.
    {{"held_open_after_eighteen"},
     fed("pieces.tga", tga(32, 32, 24), {18}, true),
     {"pieces.tga"},
     1,
     out("pieces.tga is small tgafile (32,32)")},
    {{"argument_100k"},
     {},
     {std::string(100000, 'q')},
     0,
     err("KESTRUM: Can't open " + std::string(100000, 'q') + " for reading")},
};

KESTRUM_TABLE(Outcomes, POSIX_OUTCOMES);
#endif

#ifdef __linux__
// A relative path that Linux still opens (under PATH_MAX, 4,096 with its
// NUL) but whose verdict is longer than a 4,096-byte stdio buffer: 16
// folders of 250 characters, and a name of 64.
const std::string PATH_4080 = [] {
    std::string p;
    for (int level = 0; level < 16; ++level)
        p += std::string(250, static_cast<char>('a' + level)) + "/";
    return p + std::string(60, 'v') + ".tga";
}();

const Row LINUX_OUTCOMES[] = {
    {{"verdict_past_4096_bytes"},
     {PATH_4080, tga(31, 30, 24)},
     {PATH_4080},
     1,
     out(PATH_4080 + " is small tgafile (31,30)")},
};

KESTRUM_TABLE(Outcomes, LINUX_OUTCOMES);
#endif

#ifdef _WIN32
const Row WINDOWS_OUTCOMES[] = {
    // A backslash separates folders there; elsewhere it is part of a name.
    {{"backslash_separator"},
     {"adir/x.tga", tga(17, 18, 24)},
     {"adir\\x.tga"},
     1,
     out("adir\\x.tga is small tgafile (17,18)")},
    // A pipe, Windows' FIFO, hands the header over in pieces; it counts as
    // read only once all 18 bytes are in.
    {{"pipe_three_writes"},
     fed(pipe("three"), tga(32, 32, 24), {6, 6, 6}),
     {pipe("three")},
     1,
     out(pipe("three") + " is small tgafile (32,32)")},
    {{"pipe_closed_after_ten"},
     fed(pipe("ten"), tga(32, 32, 24), {10}),
     {pipe("ten")},
     0,
     err("KESTRUM: error reading from " + pipe("ten"))},
    {{"pipe_held_open_after_eighteen"},
     fed(pipe("held"), tga(32, 32, 24), {18}, true),
     {pipe("held")},
     1,
     out(pipe("held") + " is small tgafile (32,32)")},
    // An image editor that holds the file open while it saves it does not
    // keep the probe from reading it.
    {{"held_open_for_writing"},
     held_for_writing("open.tga", tga(7, 8, 24)),
     {"open.tga"},
     1,
     out("open.tga is small tgafile (7,8)")},
};

KESTRUM_TABLE(Outcomes, WINDOWS_OUTCOMES);
#endif

// Each row through a pipe, and on a terminal: a pseudo-terminal, or on
// Windows a pseudo console, whose text is what the console drew, so that
// a name shows right only if the tool wrote it as text, not as bytes for
// the console to decode in its own code page. A name that could drive the
// terminal it is shown on, or rearrange the line around it, shows there
// with each byte of such a thing as \ooo, or on Windows each code point
// as <U+XXXX>; a pipe gets it as it stands.
class Names : public testing::TestWithParam<Row> {};

// A line as a terminal shows it: posix on POSIX, windows on a console.
std::string by_system(const std::string &posix, const std::string &windows)
{
    return WINDOWS ? windows : posix;
}

TEST_P(Names, ThroughAPipeAndOnATerminal)
{
    expect_through_pipes(GetParam());
    expect_on_a_terminal(GetParam());
}

const Row NAMES[] = {
    // Any name the user can type, printed as the UTF-8 bytes it was given.
    {{"japanese"},
     {"テクスチャ.tga", tga(9, 10, 24)},
     {"テクスチャ.tga"},
     1,
     out("テクスチャ.tga is small tgafile (9,10)")},
    {{"japanese_missing"}, {}, {"ない.tga"}, 0, err("KESTRUM: Can't open ない.tga for reading")},
    {{"cyrillic"},
     {"Привет.tga", tga(11, 12, 24)},
     {"Привет.tga"},
     1,
     out("Привет.tga is small tgafile (11,12)")},
    {{"cyrillic_missing"}, {}, {"Пока.tga"}, 0, err("KESTRUM: Can't open Пока.tga for reading")},
    {{"korean"},
     {"텍스처.tga", tga(19, 20, 24)},
     {"텍스처.tga"},
     1,
     out("텍스처.tga is small tgafile (19,20)")},
    {{"korean_missing"}, {}, {"없음.tga"}, 0, err("KESTRUM: Can't open 없음.tga for reading")},
    {{"accented"},
     {"café.tga", tga(13, 14, 24)},
     {"café.tga"},
     1,
     out("café.tga is small tgafile (13,14)")},
    {{"accented_missing"}, {}, {"crème.tga"}, 0, err("KESTRUM: Can't open crème.tga for reading")},
    {{"emoji_folder"},
     {"sprites🎨/icon.tga", tga(15, 16, 24)},
     {"sprites🎨/icon.tga"},
     1,
     out("sprites🎨/icon.tga is small tgafile (15,16)")},
    // Right-to-left letters are letters, and show as they are: how the
    // line is then laid out is the terminal's rule, not the tool's.
    {{"hebrew"},
     {"שלום.tga", tga(25, 26, 24)},
     {"שלום.tga"},
     1,
     out("שלום.tga is small tgafile (25,26)")},
    {{"usage"}, {}, {}, 2, err(USAGE)},
    // A name that reorders the line: a Windows name may hold these too.
    {{"right_to_left_override"},
     {"x\u202Eagt.egral", tga(5, 6, 24)},
     {"x\u202Eagt.egral"},
     1,
     out("x\u202Eagt.egral is small tgafile (5,6)"),
     by_system("x\\342\\200\\256agt.egral is small tgafile (5,6)",
               "x<U+202E>agt.egral is small tgafile (5,6)")},
    {{"line_separator"},
     {"a\u2028b.tga", tga(50, 60, 24)},
     {"a\u2028b.tga"},
     0,
     out("a\u2028b.tga is not small tgafile (50,60)"),
     by_system("a\\342\\200\\250b.tga is not small tgafile (50,60)",
               "a<U+2028>b.tga is not small tgafile (50,60)")},
    {{"isolate_open_failed"},
     {},
     {"gone\u2067.tga"},
     0,
     err("KESTRUM: Can't open gone\u2067.tga for reading"),
     by_system("KESTRUM: Can't open gone\\342\\201\\247.tga for reading",
               "KESTRUM: Can't open gone<U+2067>.tga for reading")},
    // A name that shows as another: zw.tga with a zero-width space in it.
    {{"zero_width_space"},
     {"z\u200Bw.tga", tga(64, 48, 24)},
     {"z\u200Bw.tga"},
     0,
     out("z\u200Bw.tga is not small tgafile (64,48)"),
     by_system("z\\342\\200\\213w.tga is not small tgafile (64,48)",
               "z<U+200B>w.tga is not small tgafile (64,48)")},
    // An argument that names no file may hold control characters anywhere.
    {{"open_failed"},
     {},
     {"gone\x1B]0;pwned\x07.tga"},
     0,
     err("KESTRUM: Can't open gone\x1B]0;pwned\x07.tga for reading"),
     by_system("KESTRUM: Can't open gone\\033]0;pwned\\007.tga for reading",
               "KESTRUM: Can't open gone<U+001B>]0;pwned<U+0007>.tga for reading")},
};

KESTRUM_TABLE(Names, NAMES);

#ifndef _WIN32
// Windows file names hold no control characters, nor bytes that are not
// UTF-8, and its command line is shorter than one argument here may be.
const std::string ESCAPES = std::string(131071, '\x1B');

const Row POSIX_NAMES[] = {
    {{"osc_title"},
     {"x\x1B]0;pwned\x07.tga", tga(5, 6, 24)},
     {"x\x1B]0;pwned\x07.tga"},
     1,
     out("x\x1B]0;pwned\x07.tga is small tgafile (5,6)"),
     "x\\033]0;pwned\\007.tga is small tgafile (5,6)"},
    {{"clear_screen"},
     {"\x1B[2J.tga", tga(5, 6, 24)},
     {"\x1B[2J.tga"},
     1,
     out("\x1B[2J.tga is small tgafile (5,6)"),
     "\\033[2J.tga is small tgafile (5,6)"},
    {{"bel"},
     {"bell\x07.tga", tga(5, 6, 24)},
     {"bell\x07.tga"},
     1,
     out("bell\x07.tga is small tgafile (5,6)"),
     "bell\\007.tga is small tgafile (5,6)"},
    {{"carriage_return"},
     {"over\rwrite.tga", tga(5, 6, 24)},
     {"over\rwrite.tga"},
     1,
     out("over\rwrite.tga is small tgafile (5,6)"),
     "over\\015write.tga is small tgafile (5,6)"},
    {{"line_feed"},
     {"two\nlines.tga", tga(5, 6, 24)},
     {"two\nlines.tga"},
     1,
     out("two\nlines.tga is small tgafile (5,6)"),
     "two\\012lines.tga is small tgafile (5,6)"},
    {{"tab"},
     {"tab\t.tga", tga(5, 6, 24)},
     {"tab\t.tga"},
     1,
     out("tab\t.tga is small tgafile (5,6)"),
     "tab\\011.tga is small tgafile (5,6)"},
    {{"del"},
     {"del\x7F.tga", tga(5, 6, 24)},
     {"del\x7F.tga"},
     1,
     out("del\x7F.tga is small tgafile (5,6)"),
     "del\\177.tga is small tgafile (5,6)"},
    {{"c1_csi"},
     {"csi\xC2\x9B"
      "2J.tga",
      tga(5, 6, 24)},
     {"csi\xC2\x9B"
      "2J.tga"},
     1,
     out("csi\xC2\x9B"
         "2J.tga is small tgafile (5,6)"),
     "csi\\302\\2332J.tga is small tgafile (5,6)"},
    {{"lone_9b"},
     {"csi\x9B"
      "2J.tga",
      tga(5, 6, 24)},
     {"csi\x9B"
      "2J.tga"},
     1,
     out("csi\x9B"
         "2J.tga is small tgafile (5,6)"),
     "csi\\2332J.tga is small tgafile (5,6)"},
    {{"ff"},
     {"\xFF.tga", tga(5, 6, 24)},
     {"\xFF.tga"},
     1,
     out("\xFF.tga is small tgafile (5,6)"),
     "\\377.tga is small tgafile (5,6)"},
    {{"newline_not_utf8"},
     {"line\nbreak \xFF\xFE.tga", tga(6, 7, 24)},
     {"line\nbreak \xFF\xFE.tga"},
     1,
     out("line\nbreak \xFF\xFE.tga is small tgafile (6,7)"),
     "line\\012break \\377\\376.tga is small tgafile (6,7)"},
    // Each outcome, its line naming the file escaped.
    {{"not_small"},
     {"large\x1B[2J.tga", tga(50, 60, 24)},
     {"large\x1B[2J.tga"},
     0,
     out("large\x1B[2J.tga is not small tgafile (50,60)"),
     "large\\033[2J.tga is not small tgafile (50,60)"},
    {{"read_failed"},
     {"short\x1B[2J.tga", tga(5, 6, 24).substr(0, 17)},
     {"short\x1B[2J.tga"},
     0,
     err("KESTRUM: error reading from short\x1B[2J.tga"),
     "KESTRUM: error reading from short\\033[2J.tga"},
    {{"wrong_depth"},
     {"depth\x1B[2J.tga", tga(5, 6, 8)},
     {"depth\x1B[2J.tga"},
     2,
     err("Wrong bitdepth (    8) : depth\x1B[2J.tga"),
     "Wrong bitdepth (    8) : depth\\033[2J.tga"},
    // The longest argument Linux hands over (MAX_ARG_STRLEN, with its NUL),
    // every byte of it escaped: the line shows whole, not cut short.
    {{"escaped_whole"},
     {},
     {ESCAPES},
     0,
     err("KESTRUM: Can't open " + ESCAPES + " for reading"),
     "KESTRUM: Can't open " + repeated("\\033", ESCAPES.size()) + " for reading"},
};

KESTRUM_TABLE(Names, POSIX_NAMES);
#endif

#ifdef _WIN32
// A Windows name may hold a lone surrogate, which has no UTF-8 form: the
// file opens by its UTF-16 name, a pipe gets U+FFFD for the surrogate, and
// a console its unit, <U+D800>, so that the line reads back as the name.
// A row names the surrogate by the three bytes its code point would take
// (ED A0 80 for D800: utf16 in fixtures.h), which the harness hands over
// as UTF-16.
const Row WINDOWS_NAMES[] = {
    {{"lone_surrogate"},
     {"x\xED\xA0\x80.tga", tga(3, 4, 24)},
     {"x\xED\xA0\x80.tga"},
     1,
     out("x\xEF\xBF\xBD.tga is small tgafile (3,4)"),
     "x<U+D800>.tga is small tgafile (3,4)"},
    // What names the surrogate is the surrogate, not the U+FFFD that
    // stands for it in the line: a tool that took the one for the other
    // would open this file.
    {{"lone_surrogate_not_its_replacement"},
     {"y\uFFFD.tga", tga(3, 4, 24)},
     {"y\xED\xA0\x80.tga"},
     0,
     err("KESTRUM: Can't open y\xEF\xBF\xBD.tga for reading"),
     "KESTRUM: Can't open y<U+D800>.tga for reading"},
    // wine cannot hold a file of such a name, which skips the first row
    // there; a named pipe lives in the wine server, and takes the name as
    // Windows does.
    {{"lone_surrogate_pipe"},
     fed(pipe("x\xED\xA0\x80"), tga(3, 4, 24), {18}),
     {pipe("x\xED\xA0\x80")},
     1,
     out(pipe("x\xEF\xBF\xBD") + " is small tgafile (3,4)"),
     pipe("x<U+D800>") + " is small tgafile (3,4)"},
    {{"lone_low_surrogate_missing"},
     {},
     {"gone\xED\xB0\x80.tga"},
     0,
     err("KESTRUM: Can't open gone\xEF\xBF\xBD.tga for reading"),
     "KESTRUM: Can't open gone<U+DC00>.tga for reading"},
};

KESTRUM_TABLE(Names, WINDOWS_NAMES);

// Nearly the most that a command line holds, with room for the programs'
// paths: each is one UTF-16 unit that shows as eight bytes, <U+202E>.
// The console wraps the line at its width; the whole of it is there.
TEST(Console, MostBidiControlsShowWhole)
{
    const TempDir dir;
    ASSERT_TRUE(dir.ok());
    Launch l;
    l.args = {repeated("\u202E", 30000)};
    l.out = Sink::File;
    l.err = Sink::Terminal;
    const Result r = run_child(dir.path(), l);
    expect_exit(r, 0);
    std::string unwrapped = r.terminal;
    unwrapped.erase(std::remove_if(unwrapped.begin(), unwrapped.end(),
                                   [](char c) { return c == '\r' || c == '\n'; }),
                    unwrapped.end());
    expect_bytes("the console", unwrapped,
                 "KESTRUM: Can't open " + repeated("<U+202E>", 30000) + " for reading");
}
#endif

// Output that cannot be written changes neither the run nor its status.
class BrokenStreams : public testing::TestWithParam<LostRow> {};

TEST_P(BrokenStreams, StatusStands)
{
    expect_status_stands(GetParam());
}

// On Windows a closed stream is a NULL standard handle, and a pipe whose
// reader is gone fails the write with ERROR_NO_DATA.
const LostRow LOST[] = {
    {{"small_closed"}, {"small.tga", tga(16, 16, 24)}, {"small.tga"}, Sink::Closed, 1},
    {{"large_closed"}, {"large.tga", tga(64, 48, 24)}, {"large.tga"}, Sink::Closed, 0},
    {{"usage_closed"}, {}, {}, Sink::Closed, 2},
    {{"small_no_reader"}, {"small.tga", tga(16, 16, 24)}, {"small.tga"}, Sink::NoReader, 1},
    {{"large_no_reader"}, {"large.tga", tga(64, 48, 24)}, {"large.tga"}, Sink::NoReader, 0},
    {{"usage_no_reader"}, {}, {}, Sink::NoReader, 2},
};

KESTRUM_TABLE(BrokenStreams, LOST);

#ifndef _WIN32
const LostRow POSIX_LOST[] = {
    {{"small_dev_full"}, {"small.tga", tga(16, 16, 24)}, {"small.tga"}, Sink::DevFull, 1},
    {{"large_dev_full"}, {"large.tga", tga(64, 48, 24)}, {"large.tga"}, Sink::DevFull, 0},
    {{"usage_dev_full"}, {}, {}, Sink::DevFull, 2},
    // A write cut short by a file size limit is not written again: the
    // second would raise SIGXFSZ, and end the run with a signal.
    {{"small_past_a_size_limit"},
     {"small.tga", tga(16, 16, 24)},
     {"small.tga"},
     Sink::LimitedFile,
     1},
    {{"usage_past_a_size_limit"}, {}, {}, Sink::LimitedFile, 2},
    // A file already at the caller's size limit takes no byte at all: the
    // write raises SIGXFSZ, which must not end the run either.
    {{"small_at_a_size_limit"}, {"small.tga", tga(16, 16, 24)}, {"small.tga"}, Sink::AtLimit, 1},
    {{"large_at_a_size_limit"}, {"large.tga", tga(64, 48, 24)}, {"large.tga"}, Sink::AtLimit, 0},
    {{"usage_at_a_size_limit"}, {}, {}, Sink::AtLimit, 2},
};

KESTRUM_TABLE(BrokenStreams, POSIX_LOST);
#endif

TEST(Usage, NamesTheToolWhateverItsName)
{
    if (runner_kind() == RunnerKind::Native && !kestrum_runner().empty())
        GTEST_SKIP()
            << "KESTRUM_RUNNER_KIND does not say how KESTRUM_RUNNER is given a program name";
    const TempDir dir;
    ASSERT_TRUE(dir.ok());
    Launch l;
    l.argv0 = WINDOWS ? "C:\\Tools\\renamed-probe.exe" : "/usr/local/bin/renamed-probe";
    const Result r = run_child(dir.path(), l);
    expect_exit(r, 2);
    expect_bytes("stdout", r.out, "");
    expect_bytes("stderr", r.err, sent(USAGE));
}

#ifndef _WIN32
// Permission bits do not stop a read on Windows.
TEST(Permissions, UnreadableFileFailsToOpen)
{
    // nobody may not be able to reach the build tree (a checkout in root's
    // 0700 home, say), so it runs a copy from the world-readable test folder.
    const TempDir dir;
    ASSERT_TRUE(dir.ok());
    chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(write_file(dir / "small.tga", tga(16, 16, 24)));
    ASSERT_TRUE(write_file(dir / "secret.tga", tga(3, 3, 24)));
    chmod((dir / "secret.tga").c_str(), 0);
    Launch control;
    control.bin = dir / "kestrum-copy";
    ASSERT_TRUE(copy_executable(kestrum_bin(), control.bin));
    control.args = {"small.tga"};
    control.unprivileged = true;
    const Result c = run_child(dir.path(), control);
    if (c.status == CANNOT_DROP_ROOT)
        GTEST_SKIP() << "cannot drop root privileges to test permission bits";
    if (c.status == CANNOT_REACH_BINARY)
        GTEST_SKIP() << "nobody cannot reach the temporary folder " << dir.path()
                     << " (set TMPDIR to a world-searchable one)";
    // The same user reads a readable file in the same folder...
    expect_exit(c, 1);
    expect_bytes("stdout", c.out, sent("small.tga is small tgafile (16,16)"));
    // ...so it is the file's own bits that refuse this one.
    Launch secret = control;
    secret.args = {"secret.tga"};
    const Result r = run_child(dir.path(), secret);
    expect_exit(r, 0);
    expect_bytes("stderr", r.err, sent("KESTRUM: Can't open secret.tga for reading"));
}
#endif

} // namespace
