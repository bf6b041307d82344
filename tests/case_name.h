#pragma once
// Names the rows of a parameterised test table after their `name` member, so a failure reads
// "NumberTextTest/ParseValid.LoneSeparator" instead of a row number.

#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const
    {
        return std::string(row.param.name);
    }
};
