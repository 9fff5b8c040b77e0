/*
 * Turns the 18 raw header bytes into a TgaHeader, taking each field from its fixed offset and
 * judging none of the values.
 */
#include "tga/tga_header.h"

namespace {

// TGA stores two-byte fields low byte first, whatever the host's order.
std::uint16_t le16(const TgaHeaderBytes &b, std::size_t at)
{
    // Bytes 0x00, 0x01 give 0 | 256 = 256; at + 1 must still lie inside the array.
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

} // namespace

TgaHeader decode_tga_header(const TgaHeaderBytes &bytes)
{
    TgaHeader h{};
    h.id_length = bytes[0];
    h.color_map_type = bytes[1];
    h.image_type = bytes[2];
    h.color_map_first_index = le16(bytes, 3);
    h.color_map_length = le16(bytes, 5);
    h.color_map_entry_size = bytes[7];
    h.x_origin = le16(bytes, 8);
    h.y_origin = le16(bytes, 10);
    h.width = le16(bytes, 12);
    h.height = le16(bytes, 14);
    h.pixel_depth = bytes[16];
    h.image_descriptor = bytes[17];
    return h;
}
