// Fuzz target over how a name is shown on a terminal: arbitrary bytes, up
// to the first NUL (a name holds none), through the escaper, with what is
// shown checked against the name rather than only for surviving. The
// invariants: no control byte and nothing that is not well-formed UTF-8
// reaches the terminal, nor a code point the escaper itself would escape;
// a name that needs no escaping shows as it is; and the shown form read
// back (a backslash and three octal digits are the byte they name,
// anything else is itself) is the name, so no two names show alike.
#include "platform/shown.h"
#include "tests/read_back.h"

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string name(data, data + size);
    name.resize(std::min(name.size(), name.find('\0')));
    std::vector<char> buffer(4 * name.size() + 1);
    const std::size_t n = show_escaped(name.c_str(), buffer.data(), buffer.size());
    const std::string shown(buffer.data(), n);

    check(read_back(shown) == name, "the shown form reads back as the name", name, shown);
    if (plain(name.c_str()))
        check(shown == name, "a name that needs no escaping shows as it is", name, shown);
    bool after_flag = false; // U+1F3F4, or the tags that follow it
    for (std::size_t i = 0; i < shown.size();) {
        const auto c = static_cast<unsigned char>(shown[i]);
        check(c >= 0x20 && c != 0x7F, "no control byte is shown", name, shown);
        const std::size_t k = sequence(shown, i);
        check(k != 0, "what is shown is well-formed UTF-8", name, shown);
        // Each code point on its own, but a backslash, which the escapes
        // are made of, and the tag characters of a flag, which are shown
        // only together: nothing the escaper would escape is left raw.
        const std::string one = shown.substr(i, k);
        const bool tag = one.size() == 4 && one.compare(0, 2, "\xF3\xA0") == 0;
        check(one == "\\" || (tag && after_flag) || plain(one.c_str()),
              "no code point the escaper escapes is shown raw", name, shown);
        after_flag = one == "\U0001F3F4" || (tag && after_flag);
        i += k;
    }
    return 0;
}
