// Test fixtures made from header bytes.
#ifndef KESTRUM_TESTS_FIXTURES_H
#define KESTRUM_TESTS_FIXTURES_H

#include "tga/tga_header.h"

#include <string>

// The 18 bytes of an uncompressed true-colour header with the given size
// and depth.
inline std::string tga(unsigned width, unsigned height, unsigned depth)
{
    std::string b(TGA_HEADER_SIZE, '\0');
    b[2] = 2;
    b[12] = static_cast<char>(width & 0xFF);
    b[13] = static_cast<char>(width >> 8);
    b[14] = static_cast<char>(height & 0xFF);
    b[15] = static_cast<char>(height >> 8);
    b[16] = static_cast<char>(depth);
    return b;
}

// CR, LF and 0x1A all over the header, a 13 x 10 image of depth 32: any
// text-mode translation would shift the fields or end the read early.
inline const std::string CRLF_HEADER("\x0A\x0D\x1A\x0A\x0D\x1A\x0A\x0D\x0A\x0D\x1A\x0A\x0D\x00"
                                     "\x0A\x00\x20\x0D",
                                     18);

#endif
