// The fixed 18-byte header at the start of every TGA file: the record and
// its decoding. Getting the bytes is the platform's business.
#ifndef KESTRUM_TGA_HEADER_H
#define KESTRUM_TGA_HEADER_H

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t TGA_HEADER_SIZE = 18;

using TgaHeaderBytes = std::array<std::uint8_t, TGA_HEADER_SIZE>;

// Every field as stored in the file, unvalidated. The layout in memory is
// not the layout on disk: decoding goes by byte offset.
struct TgaHeader {
    std::uint8_t id_length;              // offset 0
    std::uint8_t color_map_type;         // offset 1
    std::uint8_t image_type;             // offset 2
    std::uint16_t color_map_first_index; // offset 3, little-endian
    std::uint16_t color_map_length;      // offset 5
    std::uint8_t color_map_entry_size;   // offset 7
    std::uint16_t x_origin;              // offset 8
    std::uint16_t y_origin;              // offset 10
    std::uint16_t width;                 // offset 12
    std::uint16_t height;                // offset 14
    std::uint8_t pixel_depth;            // offset 16
    std::uint8_t image_descriptor;       // offset 17
};

TgaHeader decode_tga_header(const TgaHeaderBytes &bytes);

#endif
