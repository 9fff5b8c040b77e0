#include "platform/print.h"
#include "probe/lines.h"
#include "probe/shown.h"
#include "table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string shown(const std::string &path)
{
    std::string text;
    show_escaped(path.c_str(),
                 [&text](const char *bytes, std::size_t n) { text.append(bytes, n); });
    return text;
}

struct ShownCase : table::Row {
    std::string path, shown; // shown empty: as it stands
};

const ShownCase SHOWN_CASES[] = {
    {{"ascii"}, "sprites/icon 1.tga", ""},
    {{"backslash_and_quotes"}, "C:\\art\\\"it's\".tga", ""},
    {{"japanese"}, "テクスチャ.tga", ""},
    {{"accented"}, "café.tga", ""},
    {{"emoji"}, "🎨.tga", ""},
    {{"no_break_space"}, "a\u00A0b", ""},
    {{"largest_code_point"}, "\xF4\x8F\xBF\xBF", ""},
    {{"last_before_surrogates"}, "\xED\x9F\xBF", ""},
    {{"osc_title"}, "x\x1B]0;pwned\x07.tga", "x\\033]0;pwned\\007.tga"},
    {{"clear_screen"}, "\x1B[2J", "\\033[2J"},
    {{"c0_and_del"}, "\x01\t\n\r\x1F\x7F", "\\001\\011\\012\\015\\037\\177"},
    {{"c1_csi"},
     "a\xC2\x9B"
     "2J",
     "a\\302\\2332J"},
    {{"c1_first_and_last"}, "\xC2\x80\xC2\x9F", "\\302\\200\\302\\237"},
    {{"lone_continuation"},
     "a\x9B"
     "b",
     "a\\233b"},
    {{"ff_fe"}, "\xFF\xFE", "\\377\\376"},
    {{"overlong_slash"}, "\xC0\xAF", "\\300\\257"},
    {{"overlong_three_bytes"}, "\xE0\x80\xAF", "\\340\\200\\257"},
    {{"surrogate"}, "\xED\xA0\x80", "\\355\\240\\200"},
    {{"past_10ffff"}, "\xF4\x90\x80\x80", "\\364\\220\\200\\200"},
    {{"cut_short"},
     "\xE3\x81"
     "a",
     "\\343\\201a"},
    {{"cut_short_at_end"}, "\xF0\x9F\x8E", "\\360\\237\\216"},
    // What reorders the line around it, and what scripts need beside it.
    {{"right_to_left_override"}, "x\u202Eagt.egral", "x\\342\\200\\256agt.egral"},
    {{"embeddings_and_pop"},
     "\u202A\u202B\u202C\u202D",
     "\\342\\200\\252\\342\\200\\253\\342\\200\\254\\342\\200\\255"},
    {{"isolates"},
     "\u2066\u2067\u2068\u2069",
     "\\342\\201\\246\\342\\201\\247\\342\\201\\250\\342\\201\\251"},
    {{"marks"}, "\u200E\u200F\u061C", "\\342\\200\\216\\342\\200\\217\\330\\234"},
    {{"line_and_paragraph_separators"}, "a\u2028b\u2029", "a\\342\\200\\250b\\342\\200\\251"},
    {{"hebrew"}, "שלום.tga", ""},
    {{"arabic"}, "مرحبا.tga", ""},
    {{"zwj_family"}, "👨\u200D👩\u200D👧.tga", ""},
    {{"zwnj_persian"}, "می\u200Cخواهم.tga", ""},
    {{"soft_hyphen"}, "tex\u00ADture.tga", ""},
    {{"around_the_controls"}, "\u200D\u2027\u202F\u2065\u206A", ""},
};

class Shown : public testing::TestWithParam<ShownCase> {};

TEST_P(Shown, EscapesWhatCouldDriveATerminal)
{
    const ShownCase &c = GetParam();
    const std::string want = c.shown.empty() ? c.path : c.shown;
    EXPECT_EQ(shown(c.path), want);
    EXPECT_EQ(plain(c.path.c_str()), c.shown.empty());
}

KESTRUM_TABLE(Shown, SHOWN_CASES);

// What the writers make of a line: the whole of it in one printf, and
// its parts around the path, which is put in brackets.
struct LineCase : table::Row {
    const LineFormat *line;
    std::vector<int> numbers;
    std::string whole;
};

const LineCase LINE_CASES[] = {
    {{"open_failed"}, &LINE_OPEN_FAILED, {}, "KESTRUM: Can't open a.tga for reading\n"},
    {{"read_failed"}, &LINE_READ_FAILED, {}, "KESTRUM: error reading from a.tga\n"},
    {{"wrong_depth"}, &LINE_WRONG_DEPTH, {8}, "Wrong bitdepth (    8) : a.tga\n"},
    {{"not_small"}, &LINE_NOT_SMALL, {33, 65535}, "a.tga is not small tgafile (33,65535)\n"},
    {{"small"}, &LINE_SMALL, {0, 32}, "a.tga is small tgafile (0,32)\n"},
};

class Lines : public testing::TestWithParam<LineCase> {};

TEST_P(Lines, PrintWholeOrAroundThePath)
{
    const LineCase &c = GetParam();
    int n[4] = {};
    std::copy(c.numbers.begin(), c.numbers.end(), n);
    char text[128];
    const auto into = [&text](std::size_t at) {
        return [&text, at](const char *format, auto... args) {
            return std::snprintf(text + at, sizeof text - at, format, args...);
        };
    };
    ASSERT_GT(print_whole(into(0), *c.line, "a.tga", n), 0);
    EXPECT_EQ(text, c.whole);

    const int before = print_before(into(0), *c.line, n);
    ASSERT_GE(before, 0);
    const int path = std::snprintf(text + before, sizeof text - before, "[a.tga]");
    ASSERT_GT(print_after(into(static_cast<std::size_t>(before + path)), *c.line, n), 0);
    const std::size_t at = c.whole.find("a.tga");
    EXPECT_EQ(text, c.whole.substr(0, at) + "[a.tga]" + c.whole.substr(at + 5));
}

KESTRUM_TABLE(Lines, LINE_CASES);

// What the compiler refuses as a line (lines.h checks the tool's own).
struct FormatCase : table::Row {
    const char *format;
    bool well_formed;
};

const FormatCase FORMAT_CASES[] = {
    {{"path_only"}, "%s\n", true},
    {{"blank_flag_and_width"}, "(% 5d) %s", true},
    {{"no_path"}, "%d\n", false},
    {{"two_paths"}, "%s and %s\n", false},
    {{"percent_sign"}, "100%% of %s\n", false},
    {{"unsigned"}, "%s (%u)\n", false},
    {{"precision"}, "%.*s\n", false},
    {{"long"}, "%s (%ld)\n", false},
    {{"trailing_percent"}, "%s %", false},
    {{"words_before_too_long"}, "a line whose words before the path are too many: %s", false},
};

class Formats : public testing::TestWithParam<FormatCase> {};

TEST_P(Formats, OnlyAPathAndNumbers)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(LineFormat(c.format).well_formed, c.well_formed);
}

KESTRUM_TABLE(Formats, FORMAT_CASES);

} // namespace
