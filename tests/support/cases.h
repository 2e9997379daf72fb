#ifndef TESTS_SUPPORT_CASES_H
#define TESTS_SUPPORT_CASES_H

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// Names each case of a value-parameterised test after the `name` member of its row.
struct caseName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

}  // namespace testing_support

#endif
