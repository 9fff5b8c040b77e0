// The tests that the end-to-end tables' rows run, each defined in
// e2e_test.cpp beside the rows of every system; a system's own rows are
// in e2e_test_posix.cpp, e2e_test_linux.cpp and e2e_test_windows.cpp.
#ifndef KESTRUM_TESTS_E2E_TEST_H
#define KESTRUM_TESTS_E2E_TEST_H

#include "harness.h"

#include <gtest/gtest.h>

class Outcomes : public testing::TestWithParam<Row> {};
class Names : public testing::TestWithParam<Row> {};

#endif
