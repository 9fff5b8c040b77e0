/*
 * Checks classify_header on headers filled in memory, with no file involved: each table row
 * becomes one test that compares the verdict with the row's own.
 */
#include "probe/probe.h"
#include "table.h"

#include <gtest/gtest.h>

namespace {

struct ClassifyCase : table::Row {
    unsigned width, height, depth;
    SizeVerdict verdict;
};

constexpr SizeVerdict W = SizeVerdict::WrongDepth;
constexpr SizeVerdict S = SizeVerdict::Small;
constexpr SizeVerdict N = SizeVerdict::NotSmall;

// 4096x4096 at depth 16 gives W, not N, so depth outranks size. A side of 65535 taken as signed
// 16-bit would be -1 and pass for small.
const ClassifyCase CLASSIFY_CASES[] = {
    {{"limit_inclusive"}, 32, 32, 24, S},
    {{"one_too_wide"}, 33, 32, 24, N},
    {{"one_too_tall"}, 32, 33, 24, N},
    {{"empty_image"}, 0, 0, 24, S},
    {{"depth_32"}, 1, 1, 32, S},
    {{"depth_255"}, 1, 1, 255, S},
    {{"widest"}, 65535, 1, 255, N},
    {{"tallest"}, 1, 65535, 24, N},
    {{"depth_23"}, 16, 16, 23, W},
    {{"depth_8_tiny"}, 16, 16, 8, W},
    {{"depth_0"}, 0, 0, 0, W},
    {{"depth_16_large"}, 4096, 4096, 16, W},
};

class Classify : public testing::TestWithParam<ClassifyCase> {};

TEST_P(Classify, DepthFirstThenInclusiveSize)
{
    const ClassifyCase &c = GetParam();
    TgaHeader h{};
    // The casts cut silently: a row's sides must stay within 65535 and its depth within 255, or
    // another header is tested.
    h.width = static_cast<std::uint16_t>(c.width);
    h.height = static_cast<std::uint16_t>(c.height);
    h.pixel_depth = static_cast<std::uint8_t>(c.depth);
    // Fields that take no part in the verdict, set so that using one shows.
    h.image_type = 0xFF;
    h.color_map_type = 1;
    h.x_origin = 0xFFFF;
    EXPECT_EQ(classify_header(h), c.verdict);
}

KESTRUM_TABLE(Classify, CLASSIFY_CASES);

} // namespace
