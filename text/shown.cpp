#include "text/shown.h"

#include "text/shown_context.h"
#include "text/shown_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The row of a sorted table of ranges that holds code_point, or nullptr.
template <class Row, std::size_t N> const Row *row_of(const Row (&rows)[N], unsigned code_point)
{
    const Row *row = std::lower_bound(std::begin(rows), std::end(rows), code_point,
                                      [](const Row &r, unsigned c) { return r.last < c; });
    return row != std::end(rows) && row->first <= code_point ? row : nullptr;
}

// What reorders the line or shows as nothing (shown_table.h).
bool escaped(unsigned code_point)
{
    return row_of(ESCAPED_CODE_POINTS, code_point) != nullptr;
}

// The well-formed UTF-8 sequence at s: its code point and length, or a
// length of 0. Unless any, only what may stand raw: no C1 control, no
// surrogate, and no ASCII, which plain_length judges itself. With any, a
// surrogate too, for its escape: a Windows name carries lone units.
struct Sequence {
    unsigned code_point;
    std::size_t length;
};

Sequence sequence_at(const char *s, bool any)
{
    const auto byte = [s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    const unsigned c = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        if (c == 0xC2 && !any)
            low = 0xA0;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        if (c == 0xED && !any)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
    } else {
        return {c, any && c < 0x80 ? 1U : 0U}; // ASCII, or a byte that starts nothing
    }
    if (byte(1) < low || byte(1) > high)
        return {c, 0};
    unsigned code_point = c & (0x7FU >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= 2 && (byte(k) & 0xC0) != 0x80)
            return {c, 0};
        code_point = (code_point << 6) | (byte(k) & 0x3F);
    }
    return {code_point, length};
}

char jamo(unsigned code_point)
{
    const Jamo *row = row_of(JAMO, code_point);
    return row != nullptr ? row->kind : '\0';
}

// Whether Unicode lists base before the selector U+FE00 + k.
bool selects(unsigned base, unsigned k)
{
    const unsigned *begin = VARIATION_BASES + VARIATION_SELECTOR_STARTS[k];
    const unsigned *end = VARIATION_BASES + VARIATION_SELECTOR_STARTS[k + 1];
    const unsigned *after = std::upper_bound(begin, end, base << 11 | 0x7FFU);
    return after != begin && base - (after[-1] >> 11) <= (after[-1] & 0x7FFU);
}

// Whether an escaped code point does its job where it stands, after
// previous (0 where nothing raw stands before it) and before next; only
// there may a name hold it, which elsewhere shows as nothing.
bool in_place(unsigned c, unsigned previous, const char *next)
{
    if (c == 0x200C || c == 0x200D) { // between two characters past ASCII
        const Sequence after = sequence_at(next, false);
        return previous >= 0x80 && after.length != 0 && !escaped(after.code_point);
    }
    if (c >= 0xFE00 && c <= 0xFE0F)
        return selects(previous, c - 0xFE00);
    if (c >= 0xE0100 && c <= 0xE01EF)
        return row_of(IDEOGRAPHS, previous) != nullptr;
    if ((c >= 0x180B && c <= 0x180D) || c == 0x180F)
        return row_of(MONGOLIAN_LETTERS, previous) != nullptr;
    if (c == 0x115F) { // no leading consonant: before a vowel, or the vowel filler and a final
        const Sequence vowel = sequence_at(next, false);
        return jamo(vowel.code_point) == 'V' &&
               (vowel.code_point != 0x1160 ||
                jamo(sequence_at(next + vowel.length, false).code_point) == 'T');
    }
    if (c == 0x1160) // no vowel: after a leading consonant
        return jamo(previous) == 'L';
    return false;
}

// The length of the tag characters at s that make, after base, an emoji
// tag sequence Unicode lists; else 0. Alone, tags show as nothing.
std::size_t tag_sequence(unsigned base, const char *s)
{
    const auto byte = [s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    for (const TagSequence &sequence : TAG_SEQUENCES) {
        for (std::size_t k = 0; sequence.base == base; ++k) {
            // U+E0000 + the tag, F3 A0 8x xx; the cancel tag U+E007F ends it.
            const unsigned tag =
                sequence.tags[k] != '\0' ? static_cast<unsigned char>(sequence.tags[k]) : 0x7FU;
            const std::size_t at = 4 * k;
            if (byte(at) != 0xF3 || byte(at + 1) != 0xA0 || byte(at + 2) != (0x80 | tag >> 6) ||
                byte(at + 3) != (0x80 | (tag & 0x3F)))
                break;
            if (tag == 0x7F)
                return at + 4;
        }
    }
    return 0;
}

// The length of what stands raw at s + i, past ASCII: 0 where it is
// escaped. last is the last code point past ASCII that stood, 0 at first.
std::size_t raw_length(const char *s, std::size_t i, unsigned &last)
{
    const auto byte = [s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    const Sequence sequence = sequence_at(s + i, false);
    if (sequence.length == 0)
        return 0;
    if (escaped(sequence.code_point)) {
        const unsigned previous = i == 0 ? 0 : byte(i - 1) < 0x80 ? byte(i - 1) : last;
        if (!in_place(sequence.code_point, previous, s + i + sequence.length))
            return 0;
    }
    last = sequence.code_point;
    const std::size_t tags =
        byte(i + sequence.length) == 0xF3 ? tag_sequence(last, s + i + sequence.length) : 0;
    if (tags != 0)
        last = 0xE007F;
    return sequence.length + tags;
}

// A backslash and the byte's three octal digits, \033, into escape: its
// length.
std::size_t octal_escape(unsigned byte, char *escape)
{
    escape[0] = '\\';
    escape[1] = static_cast<char>('0' + (byte >> 6));
    escape[2] = static_cast<char>('0' + ((byte >> 3) & 7));
    escape[3] = static_cast<char>('0' + (byte & 7));
    return 4;
}

// <U+XXXX>, the code point in upper-case hex with at least four digits,
// into escape, which holds ten bytes (<U+10FFFF>): its length.
std::size_t code_point_escape(unsigned code_point, char *escape)
{
    std::size_t digits = 4;
    while (code_point >> (4 * digits) != 0)
        ++digits;
    std::size_t n = 0;
    escape[n++] = '<';
    escape[n++] = 'U';
    escape[n++] = '+';
    for (std::size_t k = digits; k > 0; --k)
        escape[n++] = "0123456789ABCDEF"[(code_point >> (4 * (k - 1))) & 0xFU];
    escape[n++] = '>';
    return n;
}

} // namespace

std::size_t plain_length(const char *s, EscapeForm form)
{
    const auto byte = [s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    const auto octal = [&byte](std::size_t at) { return byte(at) >= '0' && byte(at) <= '7'; };
    // What would read as an escape is escaped itself, so that each shown
    // form reads back as one name: as \ooo, a backslash before three
    // octal digits; as <U+XXXX>, every <, which no Windows path holds.
    const unsigned opens = static_cast<unsigned char>(form == EscapeForm::OctalBytes ? '\\' : '<');
    unsigned last = 0;
    std::size_t i = 0;
    for (;;) {
        const unsigned c = byte(i);
        if (c == opens &&
            (form == EscapeForm::CodePoints || (octal(i + 1) && octal(i + 2) && octal(i + 3))))
            return i;
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        if (c < 0x80) // the end, a C0 control or DEL
            return i;
        const std::size_t n = raw_length(s, i, last);
        if (n == 0)
            return i;
        i += n;
    }
}

namespace {

// The escaped form of path, piece by piece: each plain run, then each
// escape, handed to put until it returns false. The one escaping loop of
// both show_escaped and show_window.
template <class Put> void escape_pieces(const char *path, EscapeForm form, Put put)
{
    while (*path != '\0') {
        const std::size_t n = plain_length(path, form);
        if (!put(path, n))
            return;
        path += n;
        if (*path == '\0')
            return;
        char escape[10];
        std::size_t length = 0;
        if (form == EscapeForm::OctalBytes) {
            length = octal_escape(static_cast<unsigned char>(*path), escape);
            ++path;
        } else {
            // The whole code point, a lone surrogate's too; a byte that
            // no UTF-16 makes stands as the replacement character.
            Sequence sequence = sequence_at(path, true);
            if (sequence.length == 0)
                sequence = {0xFFFD, 1};
            length = code_point_escape(sequence.code_point, escape);
            path += sequence.length;
        }
        if (!put(escape, length))
            return;
    }
}

} // namespace

std::size_t show_escaped(const char *path, char *shown, std::size_t size, EscapeForm form)
{
    std::size_t used = 0;
    escape_pieces(path, form, [&](const char *bytes, std::size_t n) {
        if (n >= size - used)
            return false;
        std::memcpy(shown + used, bytes, n);
        used += n;
        return true;
    });
    shown[used] = '\0';
    return used;
}

std::size_t show_window(const char *path, std::size_t skip, char *window, std::size_t size,
                        EscapeForm form)
{
    std::size_t at = 0; // where the piece starts in the whole form
    escape_pieces(path, form, [&](const char *bytes, std::size_t n) {
        const std::size_t from = std::max(at, skip);
        const std::size_t to = std::min(at + n, skip + size);
        if (from < to)
            std::memcpy(window + (from - skip), bytes + (from - at), to - from);
        at += n;
        return true;
    });
    return at;
}
