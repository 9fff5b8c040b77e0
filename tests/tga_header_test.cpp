#include "files.h"
#include "fixtures.h"
#include "probe/probe.h"
#include "table.h"
#include "tga/tga_header.h"

#include <gtest/gtest.h>

namespace {

TgaHeaderBytes bytes_of(std::initializer_list<std::uint8_t> list)
{
    TgaHeaderBytes b{};
    std::copy(list.begin(), list.end(), b.begin());
    return b;
}

TEST(DecodeTgaHeader, EveryFieldFromItsOffset)
{
    // Distinct bytes, so a field read from the wrong offset shows.
    const TgaHeader h =
        decode_tga_header(bytes_of({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                    0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12}));
    EXPECT_EQ(h.id_length, 0x01);
    EXPECT_EQ(h.color_map_type, 0x02);
    EXPECT_EQ(h.image_type, 0x03);
    EXPECT_EQ(h.color_map_first_index, 0x0504);
    EXPECT_EQ(h.color_map_length, 0x0706);
    EXPECT_EQ(h.color_map_entry_size, 0x08);
    EXPECT_EQ(h.x_origin, 0x0A09);
    EXPECT_EQ(h.y_origin, 0x0C0B);
    EXPECT_EQ(h.width, 0x0E0D);
    EXPECT_EQ(h.height, 0x100F);
    EXPECT_EQ(h.pixel_depth, 0x11);
    EXPECT_EQ(h.image_descriptor, 0x12);
}

struct SizeCase : table::Row {
    std::uint8_t b12, b13, b14, b15, b16;
    unsigned width, height, depth;
};

const SizeCase SIZE_CASES[] = {
    {{"limit"}, 0x20, 0x00, 0x20, 0x00, 0x18, 32, 32, 24},
    {{"high_byte_second"}, 0x00, 0x01, 0x00, 0x00, 0x20, 256, 0, 32},
    {{"wide_not_small"}, 0x00, 0x20, 0x01, 0x00, 0x18, 8192, 1, 24},
    {{"largest_unsigned"}, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 1, 65535, 255},
};

class DecodeSize : public testing::TestWithParam<SizeCase> {};

TEST_P(DecodeSize, LittleEndianUnsigned)
{
    const SizeCase &c = GetParam();
    TgaHeaderBytes b{};
    b[12] = c.b12;
    b[13] = c.b13;
    b[14] = c.b14;
    b[15] = c.b15;
    b[16] = c.b16;
    const TgaHeader h = decode_tga_header(b);
    EXPECT_EQ(h.width, c.width);
    EXPECT_EQ(h.height, c.height);
    EXPECT_EQ(h.pixel_depth, c.depth);
}

KESTRUM_TABLE(DecodeSize, SIZE_CASES);

// What the path names (a file of these bytes, or the folder, no file or
// an empty path), what the reader makes of it, and for Ok the fields.
enum class Names { File, Folder, Nothing, EmptyPath };

struct ReadCase : table::Row {
    Names names;
    std::string content;
    ReadStatus status;
    unsigned width = 0, height = 0, depth = 0;
};

const std::string HEADER_10_20 = tga(10, 20, 24);

const ReadCase READ_CASES[] = {
    {{"exactly_eighteen_bytes"}, Names::File, HEADER_10_20, ReadStatus::Ok, 10, 20, 24},
    {{"bytes_past_the_header"},
     Names::File,
     tga(64, 1, 32) + std::string(4096, '\xAB'),
     ReadStatus::Ok,
     64,
     1,
     32},
    // Any 18 bytes decode: bytes 12 to 16 of this text are "xt, n".
    {{"text_file"},
     Names::File,
     "just some text, not an image\n",
     ReadStatus::Ok,
     29816,
     8236,
     110},
    {{"empty"}, Names::File, "", ReadStatus::ReadFailed},
    {{"seventeen_bytes"}, Names::File, HEADER_10_20.substr(0, 17), ReadStatus::ReadFailed},
    // POSIX opens a folder and fails its read; Windows refuses to open
    // one. Either way it is a file with no header.
    {{"folder"}, Names::Folder, "", ReadStatus::ReadFailed},
    {{"missing"}, Names::Nothing, "", ReadStatus::OpenFailed},
    {{"empty_path"}, Names::EmptyPath, "", ReadStatus::OpenFailed},
};

class Reader : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.ok());
        free_fd = lowest_free_fd();
    }
    // Every path through the reader must give its handle back.
    void TearDown() override { EXPECT_EQ(lowest_free_fd(), free_fd) << "file handle leaked"; }

    TempDir dir;
    int free_fd = -1;
};

class ReadTgaHeader : public Reader, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTgaHeader, EighteenBytesOrNothing)
{
    const ReadCase &c = GetParam();
    const std::string file = dir / "h.tga";
    if (c.names == Names::File) {
        ASSERT_TRUE(write_file(file, c.content));
    }
    const std::string path = c.names == Names::Folder      ? dir.path()
                             : c.names == Names::EmptyPath ? std::string()
                                                           : file;
    const TgaReadResult r = read_tga_header(fs_path(path).c_str());
    ASSERT_EQ(r.status, c.status);
    if (c.status == ReadStatus::Ok) {
        EXPECT_EQ(r.header.width, c.width);
        EXPECT_EQ(r.header.height, c.height);
        EXPECT_EQ(r.header.pixel_depth, c.depth);
    }
}

KESTRUM_TABLE(ReadTgaHeader, READ_CASES);

} // namespace
