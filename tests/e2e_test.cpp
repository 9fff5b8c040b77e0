// The tool as scripts see it: a child process, its exit status and the
// exact bytes on its two streams. Each row names its test and its case: a
// builder of harness.h makes the file it names, passes it and expects its
// status and its one line; a modifier says what differs. Which binary
// runs, and how, is up to child.h: by default the kestrum of this build.
// A row that cannot exist on a platform sits in that platform's table, in
// e2e_test_posix.cpp, e2e_test_linux.cpp or e2e_test_windows.cpp; the runs
// no row describes are in e2e_one_off_test.cpp.
#include "e2e_test.h"
#include "lengths.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

// Each row through pipes.
TEST_P(Outcomes, StatusAndLine)
{
    expect_through_pipes(GetParam());
}

// clang-format off
const Row OUTCOMES[] = {
    // The six outcomes.
    {"no_argument",              usage()},
    {"two_arguments",            usage("small.tga", "small.tga").bytes(tga(16, 16, 24))},
    {"three_arguments",          usage("a", "b", "c")},
    {"missing_file",             cant_open("missing.tga")},
    {"empty_file",               unreadable("empty.tga", "")},
    {"seventeen_bytes",          unreadable("short.tga")},
    {"depth_8",                  wrong_depth("depth8.tga", 8)},
    {"depth_23",                 wrong_depth("d.tga", 23)},
    {"not_small",                not_small("wide.tga", 33, 32).pixels()},
    {"height_unsigned",          not_small("tall.tga", 1, 65535, 32)},
    {"small",                    small("limit.tga", 32, 32).pixels()},
    // The argument is a path, never an option, and is printed as given.
    {"dash_dash",                cant_open("--")},
    {"dash",                     cant_open("-")},
    {"dash_h",                   cant_open("-h")},
    {"dash_dash_help",           cant_open("--help")},
    {"dash_file",                small("-x.tga", 8, 8, 32)},
    {"empty_argument",           cant_open("")},
    {"relative_path",            small("./adir/../limit.tga", 32, 32)},
    {"blank_and_percent",        small("a b%s%n%d.tga", 4, 5)},
    {"missing_percent",          cant_open("%s%n.tga")},
    // What a shell or cmd would take apart, and the quoting of a Windows
    // command line: blanks, quotes, backslashes before a quote, & and ^.
    {"ampersand_caret",          small("a&b^c.tga", 23, 24)},
    {"quotes",                   cant_open("say \"hi\".tga")},
    {"backslashes_before_quote", cant_open("a\\\\\"b")},
    {"trailing_backslashes",     cant_open("gone dir\\\\")},
    // Paths of every length; on Windows, one whose full form reaches 260
    // characters opens in its extended-length form.
    {"longer_than_path_max",     cant_open(LONG_PATH)},
    {"path_4000_bytes",          cant_open(PATH_4000)},
    {"relative_1000_characters", small(DEEP_PATH, 21, 22)},
    {"absolute_1000_characters", small(DEEP_PATH, 21, 22).absolute()},
    // On Windows a drive letter.
    {"absolute",                 small("café.tga", 13, 14).absolute()},
    // Odd files.
    {"binary_mode",              small("crlf.tga", 13, 10, 32).bytes(CRLF_HEADER)},
    {"folder",                   unreadable("adir").folder()},
    {"this_folder",              unreadable(".").existing()},
};
// clang-format on

KESTRUM_TABLE(Outcomes, OUTCOMES);

// A pipe, a FIFO or a slow network file system hands the header over in
// pieces; it counts as read only once all 18 bytes are in. Each row is fed
// through a FIFO, or on Windows a named pipe, Windows' FIFO.
// clang-format off
const Row FED[] = {
    {"three_writes",             small("three.tga", 32, 32).fed({6, 6, 6})},
    {"closed_after_ten",         unreadable("ten.tga").fed({10})},
    // Nothing past the header is read: the verdict comes while the writer
    // still holds its end open, where a 19th byte would wait for ever.
    {"held_open_after_eighteen", small("held.tga", 32, 32).fed({18}).held_open()},
};
// clang-format on

KESTRUM_TABLE(Outcomes, FED);

// A header before a hole, small("h.tga", 16, 16) in a file of each size:
// the probe reads 18 bytes whatever the size (the cost check counts what
// it does). A 32-bit build without large-file support cannot even open a
// file of 2 GiB or more.
struct Size : table::Row {
    long long size;
};

class Sizes : public testing::TestWithParam<Size> {};

TEST_P(Sizes, StatusAndLine)
{
    expect_through_pipes(small("h.tga", 16, 16).sparse(GetParam().size));
}

// clang-format off
const Size SPARSE[] = {
    {{"largest_32_bit_offset"}, (1LL << 31) - 1},
    {{"two_gib"},               1LL << 31},
    {{"four_gib_and_a_header"}, (1LL << 32) + 18},
    {{"sixty_four_gib"},        64LL << 30},
};
// clang-format on

KESTRUM_TABLE(Sizes, SPARSE);

// Each row through a pipe, and on a terminal: a pseudo-terminal, or on
// Windows a pseudo console, whose text is what the console drew, so that
// a name shows right only if the tool wrote it as text, not as bytes for
// the console to decode in its own code page. A name that could drive the
// terminal it is shown on, or rearrange the line around it, shows there
// with each byte of such a thing as \ooo, or on a Windows console each
// code point as <U+XXXX>; a pipe gets it as it stands.
TEST_P(Names, ThroughAPipeAndOnATerminal)
{
    expect_through_pipes(GetParam());
    expect_on_a_terminal(GetParam());
}

// clang-format off
const Row NAMES[] = {
    // Any name the user can type, printed as the UTF-8 bytes it was given.
    {"japanese",               small("テクスチャ.tga", 9, 10)},
    {"japanese_missing",       cant_open("ない.tga")},
    {"cyrillic",               small("Привет.tga", 11, 12)},
    {"cyrillic_missing",       cant_open("Пока.tga")},
    {"korean",                 small("텍스처.tga", 19, 20)},
    {"korean_missing",         cant_open("없음.tga")},
    {"accented",               small("café.tga", 13, 14)},
    {"accented_missing",       cant_open("crème.tga")},
    {"emoji_folder",           small("sprites🎨/icon.tga", 15, 16)},
    // Right-to-left letters are letters, and show as they are: how the
    // line is then laid out is the terminal's rule, not the tool's.
    {"hebrew",                 small("שלום.tga", 25, 26)},
    {"usage",                  usage()},
    // A name that reorders the line: a Windows name may hold these too.
    {"right_to_left_override", small("x\u202Eagt.egral", 5, 6).shown_as("x\\342\\200\\256agt.egral", "x<U+202E>agt.egral")},
    {"line_separator",         not_small("a\u2028b.tga", 50, 60).shown_as("a\\342\\200\\250b.tga", "a<U+2028>b.tga")},
    {"isolate_open_failed",    cant_open("gone\u2067.tga").shown_as("gone\\342\\201\\247.tga", "gone<U+2067>.tga")},
    // A name that shows as another: zw.tga with a zero-width space in it.
    {"zero_width_space",       not_small("z\u200Bw.tga", 64, 48).shown_as("z\\342\\200\\213w.tga", "z<U+200B>w.tga")},
    // An invisible code point shows raw only where it does its job.
    {"joiner_astray",          not_small("ad\u200Dmin.tga", 64, 48).shown_as("ad\\342\\200\\215min.tga", "ad<U+200D>min.tga")},
    {"tags_astray",            small("x\U0001F3F4\U000E0061\U000E007F.tga", 5, 6).shown_as("x\U0001F3F4\\363\\240\\201\\241\\363\\240\\201\\277.tga", "x\U0001F3F4<U+E0061><U+E007F>.tga")},
    {"emoji_joined",           small("\U0001F469\u200D\U0001F4BB\u263A\uFE0F.tga", 7, 8)},
    // An argument that names no file may hold control characters anywhere.
    {"open_failed",            cant_open("gone\x1B]0;pwned\x07.tga").shown_as("gone\\033]0;pwned\\007.tga", "gone<U+001B>]0;pwned<U+0007>.tga")},
};
// clang-format on

KESTRUM_TABLE(Names, NAMES);

// Output that cannot be written changes neither the run nor its status:
// each outcome, its streams both to each sink that takes nothing in.
struct Lost : table::Row {
    Sink sink;
};

class BrokenStreams : public testing::TestWithParam<std::tuple<Row, Lost>> {};

TEST_P(BrokenStreams, StatusStands)
{
    expect_status_stands(std::get<0>(GetParam()), std::get<1>(GetParam()).sink);
}

// clang-format off
const Row UNWRITTEN[] = {
    {"small", small("small.tga", 16, 16)},
    {"large", not_small("large.tga", 64, 48)},
    {"usage", usage()},
};

// On Windows a closed stream is a NULL standard handle, and a pipe whose
// reader is gone fails the write with ERROR_NO_DATA. A sink that a system
// lacks skips there (sink_missing).
const Lost SINKS[] = {
    {{"closed"},            Sink::Closed},
    {{"no_reader"},         Sink::NoReader},
    {{"dev_full"},          Sink::DevFull},
    // A file size limit cuts the line: the write of the rest fails
    // (EFBIG), and the SIGXFSZ it raises must not end the run.
    {{"past_a_size_limit"}, Sink::LimitedFile},
    // A file already at the caller's size limit takes no byte at all: the
    // write raises SIGXFSZ, which must not end the run either.
    {{"at_a_size_limit"},   Sink::AtLimit},
};
// clang-format on

KESTRUM_PRODUCT(LOST, BrokenStreams, UNWRITTEN, SINKS);

// Under every limit /bin/true runs under, and on a stream that takes the
// line only in its own time, the line arrives whole: each outcome, a line
// longer than one made on the stack, and ones longer than a pipe holds
// and than a tight data limit leaves pages for, its streams both to each
// sink. Windows sets none of these limits.
class Limits : public testing::TestWithParam<std::tuple<Row, Lost>> {};

TEST_P(Limits, LineArrives)
{
    expect_sent_to(std::get<0>(GetParam()), std::get<1>(GetParam()).sink);
}

// clang-format off
const Row ANSWERED[] = {
    {"small",         small("small.tga", 16, 16)},
    {"large",         not_small("large.tga", 64, 48)},
    {"usage",         usage()},
    {"deep_path",     small(DEEP_PATH, 21, 22)},
    {"argument_100k", cant_open(std::string(100000, 'q'))},
    {"argument_120k", cant_open(std::string(120000, 'q'))},
};

const Lost LIMITS[] = {
    {{"small_address_space"}, Sink::SmallAddressSpace},
    {{"small_data"},          Sink::SmallData},
    // No pages for a line of 120 KB: it goes a kilobyte at a time.
    {{"tight_data"},          Sink::TightData},
    {{"small_stack"},         Sink::SmallStack},
    {{"few_files"},           Sink::FewFiles},
    {{"full_non_blocking"},   Sink::FullNonBlocking},
};
// clang-format on

KESTRUM_PRODUCT(LIMITED, Limits, ANSWERED, LIMITS);

} // namespace
