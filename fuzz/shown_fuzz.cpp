// Fuzz target over how a name is shown on a terminal or console. Each
// input is two names: its bytes up to the first NUL, a POSIX name, shown
// as \ooo; and its bytes two at a time, low byte first, as the UTF-16
// units of a Windows name up to the first 0, made UTF-8 as the tool makes
// it and shown as <U+XXXX>. What is shown is checked against the name
// rather than only for surviving. The invariants: no control byte and
// nothing that is not well-formed UTF-8 reaches the terminal, nor a code
// point the escaper itself would escape, and as <U+XXXX> a < only where
// it starts an escape, and every backslash as itself; a name that needs
// no escaping shows as it is; and the shown form read back
// (tests/read_back.h) is the name, so no two names show alike.
#include "tests/read_back.h"
#include "tests/utf.h"
#include "text/shown.h"
#include "text/utf16.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool ok, const char *what, const std::string &name, const std::string &shown)
{
    if (ok)
        return;
    std::fprintf(stderr, "invariant broken: %s\nname:  [", what);
    for (const char c : name)
        std::fprintf(stderr, "\\%03o", static_cast<unsigned char>(c));
    std::fprintf(stderr, "]\nshown: [%s]\n", shown.c_str());
    std::abort();
}

// The length of the well-formed UTF-8 sequence at s, or 0: no overlong
// form, no surrogate, nothing past U+10FFFF.
std::size_t sequence(const std::string &s, std::size_t at)
{
    const auto b = [&](std::size_t k) {
        return at + k < s.size() ? static_cast<unsigned char>(s[at + k]) : 0U;
    };
    const unsigned c = b(0);
    if (c < 0x80)
        return 1;
    std::size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                    : c >= 0xE0 && c <= 0xEF ? 3
                    : c >= 0xF0 && c <= 0xF4 ? 4
                                             : 0;
    const unsigned low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (n == 0 || b(1) < low || b(1) > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((b(k) & 0xC0) != 0x80)
            return 0;
    return n;
}

// The length of the <U+XXXX> escape at s, or 0: U+ and four to six
// upper-case hex digits between < and >.
std::size_t code_point_escape(const std::string &s, std::size_t at)
{
    if (s.compare(at, 3, "<U+") != 0)
        return 0;
    const auto hex = [&s](std::size_t k) {
        return k < s.size() && ((s[k] >= '0' && s[k] <= '9') || (s[k] >= 'A' && s[k] <= 'F'));
    };
    std::size_t end = at + 3;
    while (hex(end))
        ++end;
    const std::size_t digits = end - at - 3;
    return end < s.size() && s[end] == '>' && digits >= 4 && digits <= 6 ? digits + 4 : 0;
}

// The length of the \ooo escape at s, or 0, as tests/read_back.h reads it.
std::size_t octal_escape(const std::string &s, std::size_t at)
{
    const auto octal = [&s](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '7'; };
    return s[at] == '\\' && octal(at + 1) && octal(at + 2) && octal(at + 3) ? 4 : 0;
}

// What is shown: each escape, and each raw code point, which the escaper
// let stand.
struct Piece {
    bool raw;
    std::string bytes;
};

bool jamo(unsigned c)
{
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xD7B0 && c <= 0xD7FF);
}

// Whether the invisible raw piece k stands where it does its job, as its
// raw neighbours show, judged apart from the escaper's tables: a joiner
// between two raw code points past ASCII, the next showing alone; a
// selector after a raw code point that shows alone; a Hangul filler in a
// run of raw jamo that holds one that is no filler; a tag inside the flag
// of England, Scotland or Wales.
bool in_place(const std::vector<Piece> &pieces, std::size_t k, EscapeForm form)
{
    const auto raw = [&](std::size_t at) {
        std::size_t start = 0;
        return at < pieces.size() && pieces[at].raw ? next_code_point(pieces[at].bytes, start) : 0U;
    };
    const auto visible = [&](std::size_t at) {
        return at < pieces.size() && pieces[at].raw && plain(pieces[at].bytes.c_str(), form);
    };
    const unsigned c = raw(k);
    const unsigned previous = k > 0 ? raw(k - 1) : 0;
    if (c == 0x200C || c == 0x200D)
        return previous >= 0x80 && previous != 0x200C && previous != 0x200D && raw(k + 1) >= 0x80 &&
               visible(k + 1);
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
        (c >= 0x180B && c <= 0x180F && c != 0x180E))
        return k > 0 && visible(k - 1);
    if (c == 0x115F || c == 0x1160) {
        std::size_t first = k;
        while (first > 0 && jamo(raw(first - 1)))
            --first;
        for (std::size_t at = first; jamo(raw(at)); ++at)
            if (raw(at) != 0x115F && raw(at) != 0x1160)
                return true;
        return false;
    }
    if (c >= 0xE0020 && c <= 0xE007F) {
        for (const char *flag : {"gbeng", "gbsct", "gbwls"}) {
            // The flag's raw pieces: U+1F3F4, its five tags and U+E007F.
            for (std::size_t start = k >= 6 ? k - 6 : 0; start <= k; ++start) {
                bool whole = raw(start) == 0x1F3F4;
                for (std::size_t t = 0; t < 6; ++t)
                    whole = whole && raw(start + 1 + t) == 0xE0000 + (t < 5 ? flag[t] : 0x7FU);
                if (whole)
                    return true;
            }
        }
    }
    return false;
}

// The name through the escaper in form, into a buffer of size bytes, as
// the tool sizes it: what is shown, each invariant of it checked but the
// read-back.
std::string shown_checked(const std::string &name, EscapeForm form, std::size_t size)
{
    std::vector<char> buffer(size);
    const std::size_t n = show_escaped(name.c_str(), buffer.data(), buffer.size(), form);
    std::string shown(buffer.data(), n);
    if (plain(name.c_str(), form))
        check(shown == name, "a name that needs no escaping shows as it is", name, shown);
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < shown.size();) {
        const auto c = static_cast<unsigned char>(shown[i]);
        check(c >= 0x20 && c != 0x7F, "no control byte is shown", name, shown);
        std::size_t k =
            form == EscapeForm::CodePoints ? code_point_escape(shown, i) : octal_escape(shown, i);
        check(k != 0 || form == EscapeForm::OctalBytes || c != '<', "a shown < starts an escape",
              name, shown);
        const bool raw = k == 0;
        if (raw) {
            k = sequence(shown, i);
            check(k != 0, "what is shown is well-formed UTF-8", name, shown);
        }
        pieces.push_back({raw, shown.substr(i, k)});
        i += k;
    }
    // Each raw code point shows alone, but a backslash, which no escape
    // reads it as there, and an invisible one where it does its job.
    std::string run;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::string &one = pieces[k].bytes;
        if (pieces[k].raw)
            check(one == "\\" || plain(one.c_str(), form) || in_place(pieces, k, form),
                  "nothing invisible stands raw but where it does its job", name, shown);
        // Each raw run between escapes shows as it is on its own: nothing
        // raw stands by what was escaped.
        if (pieces[k].raw)
            run += one;
        if (!pieces[k].raw || k + 1 == pieces.size()) {
            check(plain(run.c_str(), form), "each raw run shows alone as it is", name, shown);
            run.clear();
        }
    }
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string name(data, data + size);
    name.resize(std::min(name.size(), name.find('\0')));
    const std::string shown =
        shown_checked(name, EscapeForm::OctalBytes, OCTAL_BYTES_GROWTH * name.size() + 1);
    check(read_back(shown) == name, "the shown form reads back as the name", name, shown);

    std::u16string units;
    for (std::size_t i = 0; i + 1 < size && (data[i] != 0 || data[i + 1] != 0); i += 2)
        units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const std::string kept = windows_utf8(units, LoneSurrogates::Kept);
    const std::string replaced = windows_utf8(units, LoneSurrogates::Replaced);
    // A pipe is sent the name as it stands where it is plain, and else the
    // name with U+FFFD for each lone surrogate: well-formed either way.
    check(!plain(kept.c_str(), EscapeForm::CodePoints) || replaced == kept,
          "a plain Windows name holds no lone surrogate", kept, replaced);
    for (std::size_t i = 0; i < replaced.size(); i += sequence(replaced, i))
        check(sequence(replaced, i) != 0, "a pipe is sent well-formed UTF-8", kept, replaced);
    const std::string on_console =
        shown_checked(kept, EscapeForm::CodePoints, CODE_POINTS_GROWTH * units.size() + 1);
    check(read_back_utf16(on_console) == units, "the console's form reads back as the units", kept,
          on_console);
    // The separator of every path shows as typed: no escape holds one.
    check(std::count(on_console.begin(), on_console.end(), '\\') ==
              std::count(kept.begin(), kept.end(), '\\'),
          "every backslash shows as itself on a console", kept, on_console);

    // The bytes themselves, which no UTF-16 makes, through the console's
    // form: nothing raw that would drive it, whatever it is handed.
    shown_checked(name, EscapeForm::CodePoints, CODE_POINTS_GROWTH * name.size() + 1);
    return 0;
}
