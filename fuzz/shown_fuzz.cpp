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
    bool after_flag = false; // U+1F3F4, or the tags that follow it
    for (std::size_t i = 0; i < shown.size();) {
        const auto c = static_cast<unsigned char>(shown[i]);
        check(c >= 0x20 && c != 0x7F, "no control byte is shown", name, shown);
        if (form == EscapeForm::CodePoints && c == '<') {
            const std::size_t k = code_point_escape(shown, i);
            check(k != 0, "a shown < starts an escape", name, shown);
            after_flag = false;
            i += k;
            continue;
        }
        const std::size_t k = sequence(shown, i);
        check(k != 0, "what is shown is well-formed UTF-8", name, shown);
        // Each code point on its own, but a backslash, which the \ooo
        // escapes are made of, and the tag characters of a flag, which
        // are shown only together: nothing the escaper would escape is
        // left raw.
        const std::string one = shown.substr(i, k);
        const bool tag = one.size() == 4 && one.compare(0, 2, "\xF3\xA0") == 0;
        check(one == "\\" || (tag && after_flag) || plain(one.c_str(), form),
              "no code point the escaper escapes is shown raw", name, shown);
        after_flag = one == "\U0001F3F4" || (tag && after_flag);
        i += k;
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
