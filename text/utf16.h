// A Windows name, UTF-16 units, as the UTF-8 of its line. A name may hold
// a lone surrogate, which is no character and so has no UTF-8 form: a
// pipe or a file is sent U+FFFD for it, as Windows' own conversion makes
// it, and the escaper is handed the three bytes its code point would
// take (D800 as ED A0 80), which no well-formed UTF-8 holds, so that a
// console shows it as the unit it is, <U+D800> (shown.h). Portable, so
// that the tests and the fuzz target prove the Windows form everywhere.
#ifndef KESTRUM_UTF16_H
#define KESTRUM_UTF16_H

#include <cstddef>

enum class LoneSurrogates { Replaced, Kept };

// One UTF-16 unit is at most three UTF-8 bytes; a pair of them is four.
inline constexpr std::size_t UTF8_PER_UNIT = 3;

// The units up to their NUL as UTF-8, into utf8, ended with a NUL: its
// length. utf8 holds three bytes for each unit and one for the NUL (a
// pair of units is four bytes). Each unit is a wchar_t, which is 16 bits
// wide on Windows; elsewhere, where it is wider, the tests hand it one
// UTF-16 unit each.
std::size_t utf8_of_utf16(const wchar_t *units, char *utf8, LoneSurrogates lone);

#endif
