// The end-to-end rows of POSIX systems alone, run by the tests of
// e2e_test.cpp as its own rows are.
#include "e2e_test.h"
#include "lengths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What cannot exist on Windows: a FIFO, /dev/zero, an argument longer
// than a whole Windows command line, a real file that cannot be opened.
// clang-format off
const Row POSIX_OUTCOMES[] = {
    {"real_file_past_path_max", cant_open(PAST_PATH_MAX).bytes(tga(16, 16, 24))},
    {"dev_zero",                wrong_depth("/dev/zero", 0).existing()},
    // Opening a FIFO blocks until a writer comes: a tool that opened its
    // first argument despite the second would hang here.
    {"usage_opens_nothing",     usage("fifo", "small.tga").fifo()},
    {"argument_100k",           cant_open(std::string(100000, 'q'))},
};
// clang-format on

KESTRUM_TABLE(Outcomes, POSIX_OUTCOMES);

// Windows file names hold no control characters, nor bytes that are not
// UTF-8, and its command line is shorter than one argument here may be.
// clang-format off
const Row POSIX_NAMES[] = {
    // Each outcome, its line naming the file escaped.
    {"not_small",     not_small("large\x1B[2J.tga", 50, 60).shown_as("large\\033[2J.tga")},
    {"read_failed",   unreadable("short\x1B[2J.tga").shown_as("short\\033[2J.tga")},
    {"wrong_depth",   wrong_depth("depth\x1B[2J.tga", 8).shown_as("depth\\033[2J.tga")},
    // The longest argument Linux hands over, every byte of it escaped: the
    // line shows whole, not cut short.
    {"escaped_whole", cant_open(ESCAPES).shown_as(repeated("\\033", ESCAPES.size()))},
};
// clang-format on

KESTRUM_TABLE(Names, POSIX_NAMES);

// A name and what a terminal shows of it: each names a small image,
// small(path, 5, 6), run as the Names rows are.
struct Escaped : table::Row {
    const char *path, *shown;
};

class EscapedNames : public testing::TestWithParam<Escaped> {};

TEST_P(EscapedNames, ThroughAPipeAndOnATerminal)
{
    const Case c = small(GetParam().path, 5, 6).shown_as(GetParam().shown);
    expect_through_pipes(c);
    expect_on_a_terminal(c);
}

// clang-format off
const Escaped POSIX_ESCAPES[] = {
    {{"osc_title"},        "x\x1B]0;pwned\x07.tga",    "x\\033]0;pwned\\007.tga"},
    {{"clear_screen"},     "\x1B[2J.tga",              "\\033[2J.tga"},
    {{"bel"},              "bell\x07.tga",             "bell\\007.tga"},
    {{"carriage_return"},  "over\rwrite.tga",          "over\\015write.tga"},
    {{"line_feed"},        "two\nlines.tga",           "two\\012lines.tga"},
    {{"tab"},              "tab\t.tga",                "tab\\011.tga"},
    {{"del"},              "del\x7F.tga",              "del\\177.tga"},
    {{"c1_csi"},           "csi\xC2\x9B" "2J.tga",     "csi\\302\\2332J.tga"},
    {{"lone_9b"},          "csi\x9B" "2J.tga",         "csi\\2332J.tga"},
    {{"ff"},               "\xFF.tga",                 "\\377.tga"},
    {{"newline_not_utf8"}, "line\nbreak \xFF\xFE.tga", "line\\012break \\377\\376.tga"},
};
// clang-format on

KESTRUM_TABLE(EscapedNames, POSIX_ESCAPES);

} // namespace
