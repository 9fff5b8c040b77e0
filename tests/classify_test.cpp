#include "app/probe.h"

#include <gtest/gtest.h>

namespace {

struct ClassifyCase {
    unsigned width, height, depth;
    SizeVerdict verdict;
};

class Classify : public testing::TestWithParam<ClassifyCase> {};

TEST_P(Classify, DepthFirstThenInclusiveSize)
{
    const ClassifyCase c = GetParam();
    TgaHeader h{};
    h.width = static_cast<std::uint16_t>(c.width);
    h.height = static_cast<std::uint16_t>(c.height);
    h.pixel_depth = static_cast<std::uint8_t>(c.depth);
    // Fields that take no part in the verdict, set so that using one shows.
    h.image_type = 0xFF;
    h.color_map_type = 1;
    h.x_origin = 0xFFFF;
    EXPECT_EQ(classify_header(h), c.verdict);
}

constexpr SizeVerdict W = SizeVerdict::WrongDepth;
constexpr SizeVerdict S = SizeVerdict::Small;
constexpr SizeVerdict N = SizeVerdict::NotSmall;

INSTANTIATE_TEST_SUITE_P(Cases, Classify,
                         testing::Values(ClassifyCase{32, 32, 24, S}, ClassifyCase{33, 32, 24, N},
                                         ClassifyCase{32, 33, 24, N}, ClassifyCase{0, 0, 24, S},
                                         ClassifyCase{1, 1, 32, S}, ClassifyCase{1, 1, 255, S},
                                         ClassifyCase{65535, 1, 255, N},
                                         ClassifyCase{1, 65535, 24, N}, ClassifyCase{16, 16, 23, W},
                                         ClassifyCase{16, 16, 8, W}, ClassifyCase{0, 0, 0, W},
                                         ClassifyCase{4096, 4096, 16, W}));

} // namespace
