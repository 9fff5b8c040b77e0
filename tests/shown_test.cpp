#include "app/lines.h"
#include "app/shown.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

std::string shown(const std::string &path)
{
    std::string text;
    show_escaped(path.c_str(),
                 [&text](const char *bytes, std::size_t n) { text.append(bytes, n); });
    return text;
}

struct ShownCase {
    const char *name;
    std::string path, shown; // shown empty: as it stands
};

void PrintTo(const ShownCase &c, std::ostream *os)
{
    *os << c.name;
}

const ShownCase SHOWN_CASES[] = {
    {"ascii", "sprites/icon 1.tga", ""},
    {"backslash_and_quotes", "C:\\art\\\"it's\".tga", ""},
    {"japanese", "テクスチャ.tga", ""},
    {"accented", "café.tga", ""},
    {"emoji", "🎨.tga", ""},
    {"no_break_space", "a\u00A0b", ""},
    {"largest_code_point", "\xF4\x8F\xBF\xBF", ""},
    {"last_before_surrogates", "\xED\x9F\xBF", ""},
    {"osc_title", "x\x1B]0;pwned\x07.tga", "x\\033]0;pwned\\007.tga"},
    {"clear_screen", "\x1B[2J", "\\033[2J"},
    {"c0_and_del", "\x01\t\n\r\x1F\x7F", "\\001\\011\\012\\015\\037\\177"},
    {"c1_csi",
     "a\xC2\x9B"
     "2J",
     "a\\302\\2332J"},
    {"c1_first_and_last", "\xC2\x80\xC2\x9F", "\\302\\200\\302\\237"},
    {"lone_continuation",
     "a\x9B"
     "b",
     "a\\233b"},
    {"ff_fe", "\xFF\xFE", "\\377\\376"},
    {"overlong_slash", "\xC0\xAF", "\\300\\257"},
    {"overlong_three_bytes", "\xE0\x80\xAF", "\\340\\200\\257"},
    {"surrogate", "\xED\xA0\x80", "\\355\\240\\200"},
    {"past_10ffff", "\xF4\x90\x80\x80", "\\364\\220\\200\\200"},
    {"cut_short",
     "\xE3\x81"
     "a",
     "\\343\\201a"},
    {"cut_short_at_end", "\xF0\x9F\x8E", "\\360\\237\\216"},
};

class Shown : public testing::TestWithParam<ShownCase> {};

TEST_P(Shown, EscapesWhatCouldDriveATerminal)
{
    const ShownCase &c = GetParam();
    const std::string want = c.shown.empty() ? c.path : c.shown;
    EXPECT_EQ(shown(c.path), want);
    EXPECT_EQ(plain(c.path.c_str()), c.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Shown, testing::ValuesIn(SHOWN_CASES),
                         [](const testing::TestParamInfo<ShownCase> &i) { return i.param.name; });

// Each line as its pieces put it together, with the path in brackets.
std::string pieces(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list rest;
    va_copy(rest, args);
    const PathInLine line = find_path(format, &rest);
    std::string text = "no path";
    if (line.path != nullptr) {
        char head[128];
        char tail[128];
        std::vsnprintf(head, sizeof head, line.head, args);
        std::vsnprintf(tail, sizeof tail, line.tail, rest);
        text = std::string(head) + "[" + line.path + "]" + tail;
    }
    va_end(rest);
    va_end(args);
    return text;
}

TEST(FindPath, SplitsEveryLineAtItsPath)
{
    EXPECT_EQ(pieces(LINE_USAGE), "no path");
    EXPECT_EQ(pieces(LINE_OPEN_FAILED, "a.tga"), "KESTRUM: Can't open [a.tga] for reading\n");
    EXPECT_EQ(pieces(LINE_READ_FAILED, "a.tga"), "KESTRUM: error reading from [a.tga]\n");
    EXPECT_EQ(pieces(LINE_WRONG_DEPTH, 8, "a.tga"), "Wrong bitdepth (    8) : [a.tga]\n");
    EXPECT_EQ(pieces(LINE_NOT_SMALL, "a.tga", 33, 65535),
              "[a.tga] is not small tgafile (33,65535)\n");
    EXPECT_EQ(pieces(LINE_SMALL, "a.tga", 0, 32), "[a.tga] is small tgafile (0,32)\n");
}

} // namespace
