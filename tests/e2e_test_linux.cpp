// The end-to-end rows of Linux alone, run by the tests of e2e_test.cpp as
// its own rows are: macOS takes no path of 1,024 bytes or more.
#include "e2e_test.h"
#include "lengths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// clang-format off
const Row LINUX_OUTCOMES[] = {
    {"verdict_past_4096_bytes", small(PATH_4080, 31, 30)},
};
// clang-format on

KESTRUM_TABLE(Outcomes, LINUX_OUTCOMES);

} // namespace
