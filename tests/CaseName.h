#pragma once

// Names each case of a parameterised test by its Name member.

#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& tested) const
    {
        return tested.param.Name;
    }
};
