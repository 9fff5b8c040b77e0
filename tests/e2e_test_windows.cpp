// The end-to-end rows of Windows alone, run by the tests of e2e_test.cpp
// as its own rows are.
#include "e2e_test.h"

#include <gtest/gtest.h>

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

} // namespace
