#include "tga/tga_header.h"

#include "platform/open_file.h"

#include <cstdio>

namespace {

// TGA stores two-byte fields low byte first, whatever the host's order.
std::uint16_t le16(const TgaHeaderBytes &b, std::size_t at)
{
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

TgaReadResult read_tga_header(const char *path)
{
    TgaReadResult result{ReadStatus::OpenFailed, TgaHeader{}};

    std::FILE *f = open_for_reading(path);
    if (f == nullptr)
        return result;

    // Unbuffered, so the 18 bytes are read straight into our buffer: no
    // stream buffer to allocate or size, no read past the header. fread
    // still gathers short reads until all 18 bytes are in.
    std::setvbuf(f, nullptr, _IONBF, 0);

    TgaHeaderBytes bytes{};
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    if (got != bytes.size()) {
        result.status = ReadStatus::ReadFailed;
        return result;
    }
    result.status = ReadStatus::Ok;
    result.header = decode_tga_header(bytes);
    return result;
}
