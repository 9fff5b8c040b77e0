#include "probe/shown.h"

std::size_t plain_length(const char *s)
{
    const auto byte = [s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    std::size_t i = 0;
    for (;;) {
        const unsigned c = byte(i);
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        // The well-formed sequences, as the Unicode standard tables them:
        // no overlong form, no surrogate, nothing past U+10FFFF. C2 80 to
        // C2 9F are well-formed but are the C1 controls.
        std::size_t length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            if (c == 0xC2)
                low = 0xA0;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            if (c == 0xF4)
                high = 0x8F;
        } else {
            return i; // the end, a control, DEL, or a byte that starts nothing
        }
        if (byte(i + 1) < low || byte(i + 1) > high)
            return i;
        for (std::size_t k = 2; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80)
                return i;
        i += length;
    }
}
