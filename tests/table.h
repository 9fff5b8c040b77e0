// Test tables: each row of a parameterised test has a name, which names
// its test and is what a failure prints of it.
#ifndef KESTRUM_TESTS_TABLE_H
#define KESTRUM_TESTS_TABLE_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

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

} // namespace table

// One test of suite for each row of rows, named by the table and the row:
// rows/suite.test/row.
#define KESTRUM_TABLE(suite, rows)                                                                 \
    INSTANTIATE_TEST_SUITE_P(rows, suite, testing::ValuesIn(rows), table::RowName{})

#endif
