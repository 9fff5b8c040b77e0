// The end-to-end rows of Windows alone, run by the tests of e2e_test.cpp
// as its own rows are, and the tables of Windows alone: long paths after
// //?/ and //./, and mintty's pipes.
#include "e2e_test.h"
#include "files.h"
#include "lengths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace {

// clang-format off
const Row WINDOWS_OUTCOMES[] = {
    // A backslash separates folders there; elsewhere it is part of a name.
    {"backslash_separator",   small("adir/x.tga", 17, 18).arg("adir\\x.tga")},
    // An image editor that holds the file open while it saves it does not
    // keep the probe from reading it.
    {"held_open_for_writing", small("open.tga", 7, 8).held_for_writing()},
};
// clang-format on

KESTRUM_TABLE(Outcomes, WINDOWS_OUTCOMES);

// On a console a Windows path shows as it was typed, every backslash a
// separator: frame sequences, numbered folders and years, a UNC path.
// What would drive the console or rearrange its line shows as <U+XXXX>,
// and a <, which no Windows path holds, is escaped itself, so that every
// form reads back as one name. A name may hold a lone surrogate, which has
// no UTF-8 form: the file opens by its UTF-16 name, a pipe gets U+FFFD for
// the surrogate, and a console the unit, <U+D800>. A row names the
// surrogate by the three bytes its code point would take (ED A0 80 for
// D800: utf16 in utf.h), which the harness hands over as UTF-16.
// clang-format off
const Row WINDOWS_NAMES[] = {
    {"frame_sequence",                     small("render\\0001.tga", 16, 16)},
    {"numbered_levels",                    not_small("maps\\001\\777\\level.tga", 64, 48)},
    {"year_folder",                        small("2024\\a.tga", 16, 16).absolute()},
    {"unc_path",                           cant_open("\\\\server\\share\\001.tga")},
    {"separator_before_an_escape",         cant_open("render\\0001\u202E.tga").shown_as("render\\0001<U+202E>.tga")},
    {"escape_in_a_folder",                 cant_open("2024\\\x1B[2J\\a.tga").shown_as("2024\\<U+001B>[2J\\a.tga")},
    {"less_than",                          cant_open("a<b>.tga").shown_as("a<U+003C>b>.tga")},
    {"less_than_as_an_escape",             cant_open("<U+202E>.tga").shown_as("<U+003C>U+202E>.tga")},
    {"lone_surrogate",                     small("x\xED\xA0\x80.tga", 3, 4).shown_as("x<U+D800>.tga")},
    // What names the surrogate is the surrogate, not the U+FFFD that
    // stands for it in the line: a tool that took the one for the other
    // would open the decoy, a file of that name.
    {"lone_surrogate_not_its_replacement", cant_open("y\xED\xA0\x80.tga").decoy().shown_as("y<U+D800>.tga")},
    // wine cannot hold a file of such a name, which skips the first row
    // there; a named pipe lives in the wine server, and takes the name as
    // Windows does.
    {"lone_surrogate_pipe",                small("x\xED\xA0\x80", 3, 4).fed({18}).shown_as("x<U+D800>")},
    {"lone_low_surrogate_missing",         cant_open("gone\xED\xB0\x80.tga").shown_as("gone<U+DC00>.tga")},
};
// clang-format on

KESTRUM_TABLE(Names, WINDOWS_NAMES);

// A CR goes before the tool's own LF alone: a pipe or a file gets a
// name's LF and CR as they are, and a console shows them escaped.
// clang-format off
const Row WINDOWS_LINE_ENDS[] = {
    {"line_feed",       cant_open("a\nb.tga").shown_as("a<U+000A>b.tga")},
    {"carriage_return", cant_open("a\rb.tga").shown_as("a<U+000D>b.tga")},
    {"cr_lf",           cant_open("a\r\nb.tga").shown_as("a<U+000D><U+000A>b.tga")},
};
// clang-format on

KESTRUM_TABLE(Names, WINDOWS_LINE_ENDS);

// kestrum "*.tga" beside a.tga: the argument is a name, never a pattern
// that the C runtime expands into the files it matches.
Case beside_an_image(Case c)
{
    c.file = {"a.tga", tga(16, 16, 24), File::Bytes};
    return c;
}

// clang-format off
const Row WINDOWS_ARGUMENTS[] = {
    {"star_not_expanded",          beside_an_image(cant_open("*.tga"))},
    {"question_mark_not_expanded", beside_an_image(cant_open("?.tga"))},
};
// clang-format on

KESTRUM_TABLE(Outcomes, WINDOWS_ARGUMENTS);

// A long path after //?/ or //./, as a POSIX shell's user types it: Windows
// makes it full as it makes any path, and it opens.
struct Prefix : table::Row {
    const char *prefix;
};

class PrefixedLongPath : public testing::TestWithParam<Prefix> {};

TEST_P(PrefixedLongPath, Opens)
{
    const TempDir dir;
    ASSERT_TRUE(dir.ok());
    const Case c = small(DEEP_PATH, 21, 22);
    const Made made = make(c.file, dir.path());
    ASSERT_FALSE(made.unmade) << made.unmade->why;
    std::string path = GetParam().prefix + dir.path() + "/" + DEEP_PATH;
    std::replace(path.begin(), path.end(), '\\', '/');
    Launch l;
    l.args = {path};
    const Result r = run_child(dir.path(), l);
    expect_exit(r, 1);
    expect_bytes("stdout", r.out, sent(path + " is small tgafile (21,22)"));
    expect_bytes("stderr", r.err, "");
}

// clang-format off
const Prefix PREFIXES[] = {
    {{"extended"}, "//?/"},
    {{"device"},   "//./"},
};
// clang-format on

KESTRUM_TABLE(PrefixedLongPath, PREFIXES);

// Under mintty (Git Bash, MSYS2, Cygwin without a pseudo console) a
// program's stream is a named pipe, named as its pseudo-terminal: a
// terminal, sent the line as a console shows it, in UTF-8. A pipe of any
// other name gets the line as it stands. # stands for a pty's number.
struct PipeName : table::Row {
    const char *pipe;
    bool terminal;
};

class Mintty : public testing::TestWithParam<std::tuple<Row, PipeName>> {};

TEST_P(Mintty, ATerminalByItsName)
{
    const PipeName &p = std::get<1>(GetParam());
    expect_through_a_named_pipe(std::get<0>(GetParam()), p.pipe, p.terminal);
}

// clang-format off
const Row ON_MINTTY[] = {
    {"clear_screen",   cant_open("no_\x1B[2Jx.tga").shown_as("no_<U+001B>[2Jx.tga")},
    {"line_feed",      cant_open("a\nb.tga").shown_as("a<U+000A>b.tga")},
    {"lone_surrogate", wrong_depth("x\xED\xA0\x80", 8).fed({18}).shown_as("x<U+D800>")},
    {"plain",          small("テクスチャ.tga", 9, 10)},
    {"usage",          usage()},
};

const PipeName PIPE_NAMES[] = {
    {{"msys"},          "msys-1888ae32e00d56aa-pty#-to-master",       true},
    {{"cygwin"},        "cygwin-1888ae32e00d56aa-pty#-to-master",     true},
    {{"native"},        "msys-1888ae32e00d56aa-pty#-to-master-nat",   true},
    {{"pty_input"},     "msys-1888ae32e00d56aa-pty#-from-master",     false},
    {{"other_suffix"},  "msys-1888ae32e00d56aa-pty#-to-master-x",     false},
    {{"no_key"},        "msys--pty#-to-master",                       false},
    {{"msys_pipe"},     "msys-1888ae32e00d56aa-#-pipe-nt-0x1",        false},
    {{"another_tool"},  "xmsys-1888ae32e00d56aa-pty#-to-master",      false},
};
// clang-format on

KESTRUM_PRODUCT(MINTTY, Mintty, ON_MINTTY, PIPE_NAMES);

} // namespace
