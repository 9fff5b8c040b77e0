// Test tables: each row of a parameterised test has a name, which names
// its test and is what a failure prints of it.
#ifndef KESTRUM_TESTS_TABLE_H
#define KESTRUM_TESTS_TABLE_H

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>

namespace table {

struct Row {
    const char *name;
};

inline std::ostream &operator<<(std::ostream &os, const Row &row)
{
    return os << row.name;
}

struct RowName {
    template <typename T> std::string operator()(const testing::TestParamInfo<T> &info) const
    {
        return info.param.name;
    }
};

// A test of two tables' product is named by its two rows: first_second.
struct PairName {
    template <typename A, typename B>
    std::string operator()(const testing::TestParamInfo<std::tuple<A, B>> &info) const
    {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    }
};

} // namespace table

// One test of suite for each row of rows, named by the table and the row:
// rows/suite.test/row.
#define KESTRUM_TABLE(suite, rows)                                                                 \
    INSTANTIATE_TEST_SUITE_P(rows, suite, testing::ValuesIn(rows), table::RowName{})

// One test of suite for each pair of a row of first and a row of second:
// name/suite.test/first_second.
#define KESTRUM_PRODUCT(name, suite, first, second)                                                \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        name, suite, testing::Combine(testing::ValuesIn(first), testing::ValuesIn(second)),        \
        table::PairName{})

// s, n times over: a long name for the rows that test lengths.
inline std::string repeated(const std::string &s, std::size_t n)
{
    std::string r;
    for (std::size_t i = 0; i < n; ++i)
        r += s;
    return r;
}

#endif
