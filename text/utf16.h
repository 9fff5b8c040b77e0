// A Windows name, UTF-16 units, as the UTF-8 of its line. A lone
// surrogate is no character and has no UTF-8 form: a pipe or a file gets
// U+FFFD for it, as Windows' own conversion makes it, and the escaper the
// three bytes its code point would take (D800 as ED A0 80), which no
// well-formed UTF-8 holds, so that a terminal shows it as its unit,
// <U+D800> (shown.h). Portable, so that the tests and the fuzz target
// prove the Windows form everywhere.
#ifndef KESTRUM_UTF16_H
#define KESTRUM_UTF16_H

#include <cstddef>

enum class LoneSurrogates { Replaced, Kept };

// One UTF-16 unit is at most three UTF-8 bytes; a pair of them is four.
inline constexpr std::size_t UTF8_PER_UNIT = 3;

// The units up to their NUL as UTF-8 into utf8, which holds size bytes,
// ended with a NUL: its length. Three bytes a unit and the NUL always fit
// (a pair is four). Were it too small, the UTF-8 would end before the
// first code point that does not fit. Each unit is a wchar_t, 16 bits on
// Windows; elsewhere the tests hand over one UTF-16 unit in each.
std::size_t utf8_of_utf16(const wchar_t *units, char *utf8, std::size_t size, LoneSurrogates lone);

// The longest start of the n units, at most most of them, that does not
// end between the two units of a pair: a console is sent a long line in
// such pieces, each of which must be text of its own.
std::size_t utf16_piece(const wchar_t *units, std::size_t n, std::size_t most);

#endif
