#include "read_back.h"
#include "table.h"
#include "text/shown.h"
#include "text/shown_context.h"
#include "text/shown_table.h"
#include "text/utf16.h"
#include "utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string shown(const std::string &path)
{
    std::vector<char> buffer(OCTAL_BYTES_GROWTH * path.size() + 1);
    const std::size_t n =
        show_escaped(path.c_str(), buffer.data(), buffer.size(), EscapeForm::OctalBytes);
    return std::string(buffer.data(), n);
}

struct ShownCase : table::Row {
    std::string path, shown; // shown empty: as it stands
};

const ShownCase SHOWN_CASES[] = {
    {{"ascii"}, "sprites/icon 1.tga", ""},
    {{"backslash_and_quotes"}, "C:\\art\\\"it's\".tga", ""},
    // A backslash that would read as an escape is one, so that each shown
    // form reads back as one name.
    {{"backslash_before_octal"}, "x\\033.tga", "x\\134033.tga"},
    {{"backslash_before_escaped_esc"}, "\\\x1B", "\\\\033"},
    {{"backslash_two_octal_digits"}, "a\\12b\\128\\", ""},
    {{"windows_path_before_digits"}, "C:\\777\\a.tga", "C:\\134777\\a.tga"},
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
    {{"around_the_controls"}, "\u00E9\u200D\u2027\u202F", ""},
    // What shows as nothing and no name needs, beside what names need.
    {{"zero_width_space"}, "z\u200Bw.tga", "z\\342\\200\\213w.tga"},
    {{"word_joiner_and_invisible_plus"}, "\u2060\u2064", "\\342\\201\\240\\342\\201\\244"},
    {{"deprecated_format"}, "\u206A\u206F", "\\342\\201\\252\\342\\201\\257"},
    {{"byte_order_mark"}, "\uFEFF.tga", "\\357\\273\\277.tga"},
    {{"hangul_fillers"}, "\u3164\uFFA0", "\\343\\205\\244\\357\\276\\240"},
    {{"language_tag"}, "\U000E0001", "\\363\\240\\200\\201"},
    // From the properties, not a list: Default_Ignorable_Code_Point and Cf.
    {{"unassigned_default_ignorable"}, "a\u2065b", "a\\342\\201\\245b"},
    {{"mongolian_vowel_separator"}, "z\u180Ew", "z\\341\\240\\216w"},
    {{"interlinear_annotation"},
     "\uFFF9\uFFFA\uFFFB",
     "\\357\\277\\271\\357\\277\\272\\357\\277\\273"},
    {{"musical_format"}, "\U0001D173\U0001D17A", "\\360\\235\\205\\263\\360\\235\\205\\272"},
    {{"arabic_number_sign"}, "\u0600\u0661", "\\330\\200\u0661"},
    {{"khmer_inherent_vowel"}, "\u1780\u17B4", "\u1780\\341\\236\\264"},
    {{"lone_tag_letter"}, "a\U000E0041b", "a\\363\\240\\201\\201b"},
    {{"tags_without_cancel"},
     "\U0001F3F4\U000E0067\U000E0062",
     "\U0001F3F4\\363\\240\\201\\247\\363\\240\\201\\242"},
    {{"cancel_tag_alone"}, "\U0001F3F4\U000E007F", "\U0001F3F4\\363\\240\\201\\277"},
    {{"tags_after_another_emoji"},
     "\U0001F600\U000E0067\U000E007F",
     "\U0001F600\\363\\240\\201\\247\\363\\240\\201\\277"},
    // What shows as nothing but does a job: raw only where it does it.
    {{"zwj_indic"}, "\u0915\u094D\u200D\u0937.tga", ""},
    {{"zwj_between_ascii"}, "ad\u200Dmin.tga", "ad\\342\\200\\215min.tga"},
    {{"zwnj_after_ascii"}, "a\u200C\u0628", "a\\342\\200\\214\u0628"},
    {{"zwnj_before_ascii"}, "\u0628\u200Cb", "\u0628\\342\\200\\214b"},
    {{"zwj_at_the_ends"}, "\u200D\u0628\u200D", "\\342\\200\\215\u0628\\342\\200\\215"},
    {{"zwj_run"}, "\u0628\u200D\u200C\u0628", "\u0628\\342\\200\\215\\342\\200\\214\u0628"},
    {{"zwj_after_an_escape"}, "\x1B\u200D\u0628", "\\033\\342\\200\\215\u0628"},
    {{"zwj_before_an_escape"}, "\u0628\u200D\u200B", "\u0628\\342\\200\\215\\342\\200\\213"},
    {{"emoji_presentation"}, "\u263A\uFE0F\u2764\uFE0E.tga", ""},
    {{"keycap"}, "1\uFE0F\u20E3#\uFE0F\u20E3.tga", ""},
    {{"selector_after_a_letter"}, "a\uFE0F.tga", "a\\357\\270\\217.tga"},
    {{"selector_at_the_start"}, "\uFE0Fa long name.tga", "\\357\\270\\217a long name.tga"},
    {{"second_selector"}, "\u263A\uFE0F\uFE0F", "\u263A\uFE0F\\357\\270\\217"},
    {{"selector_not_listed_for_its_base"}, "\u2764\uFE00", "\u2764\\357\\270\\200"},
    {{"standardized_variants"}, "0\uFE00\u349E\uFE00", ""},
    {{"variant_not_standardized"}, "\u349E\uFE01", "\u349E\\357\\270\\201"},
    {{"selector_after_an_escape"}, "\u200B\uFE0F", "\\342\\200\\213\\357\\270\\217"},
    {{"ideographic_variation"}, "\u845B\U000E0100\u845B\U000E01EF.tga", ""},
    {{"ideographic_selector_after_a_letter"}, "a\U000E0100", "a\\363\\240\\204\\200"},
    {{"mongolian_free_variation_selectors"}, "\u1820\u180B\u1820\u180F", ""},
    {{"mongolian_selector_after_a_digit"}, "\u1810\u180B", "\u1810\\341\\240\\213"},
    {{"mongolian_selector_after_ascii"}, "a\u180D", "a\\341\\240\\215"},
    {{"hangul_fillers_in_syllables"}, "\u115F\u1161\u1100\u1160\u115F\u1160\u11A8", ""},
    {{"hangul_fillers_alone"}, "\u115F\u1160", "\\341\\205\\237\\341\\205\\240"},
    {{"choseong_filler_before_ascii"}, "\u115Fa", "\\341\\205\\237a"},
    {{"jungseong_filler_after_a_vowel"}, "\u1161\u1160", "\u1161\\341\\205\\240"},
    {{"soft_hyphen"}, "a\u00ADb.tga", "a\\302\\255b.tga"},
    {{"grapheme_joiner_before_a_mark"}, "u\u034F\u0308", "u\\315\\217\u0308"},
    {{"grapheme_joiner_and_conjoining_fillers"},
     "a\u034F\u115F\u1160",
     "a\\315\\217\\341\\205\\237\\341\\205\\240"},
    {{"flags_of_scotland_england_and_wales"},
     "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"
     "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"
     "\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F.tga",
     ""},
    {{"pirate_flag"}, "\U0001F3F4\u200D\u2620\uFE0F", ""},
    {{"tags_not_listed"},
     "x\U0001F3F4\U000E0061\U000E007F.tga",
     "x\U0001F3F4\\363\\240\\201\\241\\363\\240\\201\\277.tga"},
    {{"tags_of_a_flags_length"},
     "\U0001F3F4\U000E0067\U000E0062\U000E0078\U000E0079\U000E007A\U000E007F",
     "\U0001F3F4\\363\\240\\201\\247\\363\\240\\201\\242\\363\\240\\201\\270"
     "\\363\\240\\201\\271\\363\\240\\201\\272\\363\\240\\201\\277"},
    {{"start_of_a_flag"},
     "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E007F",
     "\U0001F3F4\\363\\240\\201\\247\\363\\240\\201\\242\\363\\240\\201\\263\\363\\240\\201\\277"},
    {{"tag_after_a_flag"},
     "\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F\U000E0061",
     "\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F\\363\\240\\201\\241"},
};

class Shown : public testing::TestWithParam<ShownCase> {};

TEST_P(Shown, EscapesWhatCouldDriveATerminal)
{
    const ShownCase &c = GetParam();
    const std::string want = c.shown.empty() ? c.path : c.shown;
    EXPECT_EQ(shown(c.path), want);
    EXPECT_EQ(plain(c.path.c_str(), EscapeForm::OctalBytes), c.shown.empty());
    EXPECT_EQ(read_back(shown(c.path)), c.path) << "reads back as another name";
}

// Row names become part of the test names, so they must be unique within the table and keep to
// letters, digits and underscores.
KESTRUM_TABLE(Shown, SHOWN_CASES);

struct Utf8Case : table::Row {
    std::u16string units;
    std::string kept, replaced;
};

// A pair of units is one code point; a lone surrogate is the three bytes
// of its code point for the escaper, U+FFFD for a pipe or a file.
const Utf8Case UTF8_CASES[] = {
    {{"ascii"}, u"C:\\a b.tga", "C:\\a b.tga", "C:\\a b.tga"},
    {{"two_and_three_bytes"}, u"é€", "é€", "é€"},
    {{"pair"}, u"🎨", "🎨", "🎨"},
    // The ends of the pairs' range, and the units just outside the
    // surrogates.
    {{"smallest_pair"}, u"\xD800\xDC00", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
    {{"largest_pair"}, u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {{"around_the_surrogates"},
     u"\xD7FF\xE000",
     "\xED\x9F\xBF\xEE\x80\x80",
     "\xED\x9F\xBF\xEE\x80\x80"},
    {{"high_before_no_low"},
     u"\xDBFF\xE000",
     "\xED\xAF\xBF\xEE\x80\x80",
     "\xEF\xBF\xBD\xEE\x80\x80"},
    {{"lone_high"}, u"x\xD800", "x\xED\xA0\x80", "x\xEF\xBF\xBD"},
    {{"lone_high_at_the_end_after_a_pair"},
     u"\xD800\xDC00\xDBFF",
     "\xF0\x90\x80\x80\xED\xAF\xBF",
     "\xF0\x90\x80\x80\xEF\xBF\xBD"},
    {{"lone_low"}, u"\xDFFFx", "\xED\xBF\xBFx", "\xEF\xBF\xBDx"},
    {{"high_before_a_pair"},
     u"\xDBFF\xD83C\xDFA8",
     "\xED\xAF\xBF\U0001F3A8",
     "\xEF\xBF\xBD\U0001F3A8"},
    {{"low_before_high"}, u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
};

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, OfAWindowsName)
{
    const Utf8Case &c = GetParam();
    EXPECT_EQ(windows_utf8(c.units, LoneSurrogates::Kept), c.kept);
    EXPECT_EQ(windows_utf8(c.units, LoneSurrogates::Replaced), c.replaced);
}

KESTRUM_TABLE(Utf8, UTF8_CASES);

// A buffer too small ends the UTF-8 before the first code point that
// does not fit, never within one, and never past its end.
struct Utf8CutCase : table::Row {
    std::u16string units;
    std::size_t size; // of the buffer, its NUL included
    std::string utf8;
};

const Utf8CutCase UTF8_CUT_CASES[] = {
    {{"exactly_fits"}, u"aé", 4, "aé"},
    {{"two_bytes_left_out_whole"}, u"aé", 3, "a"},
    {{"pair_exactly_fits"}, u"\xDBFF\xDFFF", 5, "\xF4\x8F\xBF\xBF"},
    {{"pair_left_out_whole"}, u"a\xD800\xDC00", 5, "a"},
    {{"lone_surrogate_left_out_whole"}, u"a\xDBFF", 4, "a"},
    {{"room_for_the_nul_alone"}, u"a", 1, ""},
    {{"no_room"}, u"a", 0, ""},
};

class Utf8Cut : public testing::TestWithParam<Utf8CutCase> {};

TEST_P(Utf8Cut, WholeCodePointsOnly)
{
    const Utf8CutCase &c = GetParam();
    const std::wstring units(c.units.begin(), c.units.end());
    std::vector<char> buffer(c.size + 1, '#');
    const std::size_t n = utf8_of_utf16(units.c_str(), buffer.data(), c.size, LoneSurrogates::Kept);
    EXPECT_EQ(std::string(buffer.data(), n), c.utf8);
    if (c.size > 0) {
        EXPECT_EQ(buffer[n], '\0');
    }
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
}

KESTRUM_TABLE(Utf8Cut, UTF8_CUT_CASES);

// A console is sent a long line in pieces: each piece as long as allowed,
// but never ending between the units of a pair.
struct PieceCase : table::Row {
    std::u16string units;
    std::size_t most, piece;
};

const PieceCase PIECE_CASES[] = {
    {{"fits_whole"}, u"abc", 3, 3},
    {{"cut_at_the_most"}, u"abcd", 3, 3},
    {{"pair_kept_whole"}, u"ab\xD800\xDC00", 3, 2},
    {{"pair_ends_at_the_most"}, u"a\xDBFF\xDFFF.", 3, 3},
    {{"pair_begins_at_the_most"}, u"ab\xD800\xDC00", 2, 2},
    {{"lone_high_at_the_cut"}, u"ab\xD800.", 3, 3},
    {{"lone_low_at_the_cut"}, u"ab\xDC00\xDC00", 3, 3},
};

class Piece : public testing::TestWithParam<PieceCase> {};

TEST_P(Piece, EndsBetweenCodePoints)
{
    const PieceCase &c = GetParam();
    const std::wstring units(c.units.begin(), c.units.end());
    EXPECT_EQ(utf16_piece(units.c_str(), units.size(), c.most), c.piece);
}

KESTRUM_TABLE(Piece, PIECE_CASES);

// The name as a Windows console shows it, in a buffer of eight bytes a
// unit, as the tool sizes it.
std::string on_console(const std::u16string &name)
{
    const std::string kept = windows_utf8(name, LoneSurrogates::Kept);
    std::vector<char> buffer(CODE_POINTS_GROWTH * name.size() + 1);
    const std::size_t n =
        show_escaped(kept.c_str(), buffer.data(), buffer.size(), EscapeForm::CodePoints);
    return std::string(buffer.data(), n);
}

struct ConsoleCase : table::Row {
    std::u16string units;
    std::string shown; // empty: as it stands
};

const ConsoleCase CONSOLE_CASES[] = {
    // A backslash separates folders: every path shows as it was typed.
    {{"frame_sequence"}, u"render\\0001.tga", ""},
    {{"year_folder"}, u"C:\\2024\\a.tga", ""},
    {{"unc_path"}, u"\\\\server\\share\\001.tga", ""},
    {{"backslash_before_escaped_esc"}, u"\\\x1B", "\\<U+001B>"},
    // No Windows path holds < or >: a < in a name is escaped, so that a
    // shown < always starts an escape, and > stands.
    {{"less_than"}, u"a<b.tga", "a<U+003C>b.tga"},
    {{"less_than_as_an_escape"}, u"<U+202E>.tga", "<U+003C>U+202E>.tga"},
    {{"greater_than"}, u">", ""},
    {{"osc_title"}, u"x\x1B]0;pwned\x07.tga", "x<U+001B>]0;pwned<U+0007>.tga"},
    {{"c0_and_del"}, u"\x01\t\n\r\x1F\x7F", "<U+0001><U+0009><U+000A><U+000D><U+001F><U+007F>"},
    {{"c1_csi"},
     u"a\x9B"
     u"2J",
     "a<U+009B>2J"},
    {{"right_to_left_override"}, u"x\u202Eagt.egral", "x<U+202E>agt.egral"},
    {{"zero_width_space"}, u"z\u200Bw.tga", "z<U+200B>w.tga"},
    {{"byte_order_mark"}, u"\uFEFF.tga", "<U+FEFF>.tga"},
    // A lone surrogate as its unit; a pair is one code point, escaped as
    // one where it is escaped at all.
    {{"lone_high_surrogate"}, u"x\xD800.tga", "x<U+D800>.tga"},
    {{"lone_low_surrogate"}, u"x\xDC00.tga", "x<U+DC00>.tga"},
    {{"high_surrogate_at_the_end"}, u"a\xDBFF", "a<U+DBFF>"},
    {{"low_before_high"}, u"\xDFFF\xD800", "<U+DFFF><U+D800>"},
    {{"lone_tag_letter"}, u"a\U000E0067b", "a<U+E0067>b"},
    {{"musical_format"}, u"\U0001D173", "<U+1D173>"},
    {{"tags_without_cancel"}, u"\U0001F3F4\U000E0067\U000E0062", "\U0001F3F4<U+E0067><U+E0062>"},
    {{"emoji"}, u"🎨.tga", ""},
    {{"zwj_family"}, u"👨\u200D👩\u200D👧.tga", ""},
    {{"flag_of_scotland"},
     u"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F.tga",
     ""},
    {{"japanese"}, u"テクスチャ.tga", ""},
    // What shows as nothing but does a job: raw only where it does it.
    {{"zwnj_persian"}, u"می\u200Cخواهم.tga", ""},
    {{"keycap_and_emoji_presentation"}, u"1\uFE0F\u20E3\u263A\uFE0F.tga", ""},
    {{"flags_of_england_and_wales"},
     u"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"
     u"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F",
     ""},
    {{"zwj_between_ascii"}, u"ad\u200Dmin.tga", "ad<U+200D>min.tga"},
    {{"zwj_after_an_escape"}, u"<\u200D\u0628", "<U+003C><U+200D>\u0628"},
    {{"selector_after_a_letter"}, u"a\uFE0F.tga", "a<U+FE0F>.tga"},
    {{"soft_hyphen"}, u"a\u00ADb.tga", "a<U+00AD>b.tga"},
    {{"tags_not_listed"},
     u"x\U0001F3F4\U000E0061\U000E007F.tga",
     "x\U0001F3F4<U+E0061><U+E007F>.tga"},
    {{"grapheme_joiner_and_fillers"}, u"\u034F\u115F\u1160", "<U+034F><U+115F><U+1160>"},
    // Eight bytes for each unit, the most there is: the tool's buffer of
    // eight a unit holds it.
    {{"eight_bytes_a_unit"},
     u"<\x1B\x7F\x9B\u202E\xDFFF",
     "<U+003C><U+001B><U+007F><U+009B><U+202E><U+DFFF>"},
};

class Console : public testing::TestWithParam<ConsoleCase> {};

TEST_P(Console, ShowsAPathAsTypedAndEscapesWhatCouldDriveIt)
{
    const ConsoleCase &c = GetParam();
    const std::string kept = windows_utf8(c.units, LoneSurrogates::Kept);
    EXPECT_EQ(on_console(c.units), c.shown.empty() ? kept : c.shown);
    EXPECT_EQ(plain(kept.c_str(), EscapeForm::CodePoints), c.shown.empty());
    EXPECT_TRUE(read_back_utf16(on_console(c.units)) == c.units) << "reads back as another name";
}

KESTRUM_TABLE(Console, CONSOLE_CASES);

// Each range of the table, made from Unicode's data, is escaped from its
// first code point to its last, and what stands just outside it is not.
TEST(ShownTable, EveryRangeEscapedToItsEnds)
{
    const auto in_table = [](unsigned c) {
        return std::any_of(std::begin(ESCAPED_CODE_POINTS), std::end(ESCAPED_CODE_POINTS),
                           [c](const CodePointRange &r) { return c >= r.first && c <= r.last; });
    };
    for (const EscapeForm form : {EscapeForm::OctalBytes, EscapeForm::CodePoints}) {
        for (const CodePointRange &r : ESCAPED_CODE_POINTS) {
            EXPECT_FALSE(plain(utf8(r.first).c_str(), form)) << std::hex << r.first;
            EXPECT_FALSE(plain(utf8(r.last).c_str(), form)) << std::hex << r.last;
            for (const unsigned outside : {r.first - 1, r.last + 1}) {
                if (!in_table(outside) && outside <= 0x10FFFF &&
                    (outside < 0xD800 || outside > 0xDFFF)) {
                    EXPECT_TRUE(plain(utf8(outside).c_str(), form)) << std::hex << outside;
                }
            }
        }
    }
}

// Each range of the tables of where an invisible code point does its
// job, made from Unicode's data, lets it stand after the range's first and
// last code point, and not after what stands just outside.
TEST(ShownContext, EveryRangeToItsEnds)
{
    struct Follows {
        std::vector<CodePointRange> bases;
        unsigned invisible;
    };
    std::vector<Follows> all;
    for (unsigned k = 0; k < 16; ++k) {
        Follows follows{{}, 0xFE00 + k};
        for (unsigned n = VARIATION_SELECTOR_STARTS[k]; n < VARIATION_SELECTOR_STARTS[k + 1]; ++n)
            follows.bases.push_back({VARIATION_BASES[n] >> 11,
                                     (VARIATION_BASES[n] >> 11) + (VARIATION_BASES[n] & 0x7FF)});
        all.push_back(follows);
    }
    for (const unsigned selector : {0xE0100U, 0xE01EFU})
        all.push_back({{std::begin(IDEOGRAPHS), std::end(IDEOGRAPHS)}, selector});
    for (const unsigned selector : {0x180BU, 0x180DU, 0x180FU})
        all.push_back({{std::begin(MONGOLIAN_LETTERS), std::end(MONGOLIAN_LETTERS)}, selector});
    // The jungseong filler after a leading consonant, but after the
    // choseong filler only before a final.
    Follows leading{{}, 0x1160};
    for (const Jamo &j : JAMO)
        if (j.kind == 'L')
            leading.bases.push_back({j.first, j.last == 0x115F ? 0x115E : j.last});
    all.push_back(leading);
    ASSERT_GT(all[0].bases.size(), 0U);
    for (const EscapeForm form : {EscapeForm::OctalBytes, EscapeForm::CodePoints}) {
        for (const Follows &f : all) {
            const auto stands = [&](unsigned base) {
                return plain((utf8(base) + utf8(f.invisible)).c_str(), form);
            };
            for (const CodePointRange &r : f.bases) {
                EXPECT_TRUE(stands(r.first)) << std::hex << r.first << " " << f.invisible;
                EXPECT_TRUE(stands(r.last)) << std::hex << r.last << " " << f.invisible;
                for (const unsigned outside : {r.first - 1, r.last + 1}) {
                    if (std::none_of(f.bases.begin(), f.bases.end(), [outside](const auto &b) {
                            return outside >= b.first && outside <= b.last;
                        })) {
                        EXPECT_FALSE(stands(outside)) << std::hex << outside << " " << f.invisible;
                    }
                }
            }
        }
        // The choseong filler before each vowel, and before no final.
        for (const Jamo &j : JAMO) {
            const unsigned first = j.first == 0x1160 ? 0x1161 : j.first;
            for (const unsigned next : {first, j.last})
                EXPECT_EQ(plain((utf8(0x115F) + utf8(next)).c_str(), form), j.kind == 'V')
                    << std::hex << next;
        }
        // Each emoji tag sequence, but not one tag short of it, nor one over.
        for (const TagSequence &t : TAG_SEQUENCES) {
            std::string tags;
            for (const char *tag = t.tags; *tag != '\0'; ++tag)
                tags += utf8(0xE0000 + static_cast<unsigned char>(*tag));
            const auto stands = [&](const std::string &run) {
                std::string flag = utf8(t.base);
                flag += run;
                flag += utf8(0xE007F);
                return plain(flag.c_str(), form);
            };
            EXPECT_TRUE(stands(tags)) << t.tags;
            EXPECT_FALSE(stands(tags.substr(4))) << t.tags;
            EXPECT_FALSE(stands(tags + tags.substr(0, 4))) << t.tags;
        }
    }
}

// A buffer too small ends the form before the first escape or plain run
// that does not fit, never with a raw byte, and never past its end.
struct CutCase : table::Row {
    std::string path;
    std::size_t size; // of the buffer, its NUL included
    std::string shown;
    EscapeForm form = EscapeForm::OctalBytes;
};

// Defined above CUT_CASES because that table copies it, and objects in one file are initialised in
// order.
const std::string LONG_NAME(4000, '\x1B');

const CutCase CUT_CASES[] = {
    {{"exactly_fits"}, "x\x1B", 6, "x\\033"},
    {{"escape_left_out_whole"}, "x\x1B", 5, "x"},
    {{"plain_run_left_out_whole"}, "ab\u00E9", 4, ""},
    {{"escaped_4000_bytes"}, LONG_NAME, OCTAL_BYTES_GROWTH * 4000 + 1, repeated("\\033", 4000)},
    {{"code_point_exactly_fits"}, "x\x1B", 10, "x<U+001B>", EscapeForm::CodePoints},
    {{"code_point_left_out_whole"}, "x\x1B", 9, "x", EscapeForm::CodePoints},
};

class Cut : public testing::TestWithParam<CutCase> {};

TEST_P(Cut, WholeEscapesOnly)
{
    const CutCase &c = GetParam();
    std::vector<char> buffer(c.size + 1, '#');
    const std::size_t n = show_escaped(c.path.c_str(), buffer.data(), c.size, c.form);
    EXPECT_EQ(std::string(buffer.data(), n), c.shown);
    EXPECT_EQ(buffer[n], '\0');
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
}

KESTRUM_TABLE(Cut, CUT_CASES);

// A writer with no memory for a name's escaped form sends it in windows:
// joined, the windows of every size are the whole form, and each call
// gives the whole form's length and writes nothing past its window.
struct WindowCase : table::Row {
    std::string path;
    EscapeForm form = EscapeForm::OctalBytes;
};

const WindowCase WINDOW_CASES[] = {
    {{"escapes_in_a_row"}, "x\x1B\x1B\\033y\xFF"},
    {{"zwj_family"}, "\U0001F468\u200D\U0001F469\u200D\U0001F467.tga"},
    {{"zwj_between_ascii"}, "ad\u200Dmin.tga"},
    {{"zwj_at_the_ends"}, "\u200D\u0628\u200D"},
    {{"flag"}, "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F.tga"},
    {{"tags_without_cancel"}, "\U0001F3F4\U000E0067\U000E0062"},
    {{"code_points"},
     "a\x1B\u202E\u200Db<\xFF\U0001F3F4\U000E0067\U000E007F",
     EscapeForm::CodePoints},
};

class Window : public testing::TestWithParam<WindowCase> {};

TEST_P(Window, JoinedMakeTheWholeForm)
{
    const WindowCase &c = GetParam();
    std::vector<char> buffer(CODE_POINTS_GROWTH * c.path.size() + 1);
    const std::string whole(buffer.data(),
                            show_escaped(c.path.c_str(), buffer.data(), buffer.size(), c.form));
    for (const std::size_t size : {1, 2, 3, 5, 7, 1024}) {
        SCOPED_TRACE("windows of " + std::to_string(size));
        std::string joined;
        for (std::size_t skip = 0; skip < whole.size() + size; skip += size) {
            std::string window(size + 1, '#');
            EXPECT_EQ(show_window(c.path.c_str(), skip, window.data(), size, c.form), whole.size());
            const std::size_t reach = skip < whole.size() ? std::min(size, whole.size() - skip) : 0;
            EXPECT_EQ(window.substr(reach), std::string(size + 1 - reach, '#'))
                << "wrote past the form or the window, at " << skip;
            joined += window.substr(0, reach);
        }
        EXPECT_EQ(joined, whole);
    }
}

KESTRUM_TABLE(Window, WINDOW_CASES);

} // namespace
