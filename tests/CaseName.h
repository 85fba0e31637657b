// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The cases of a parameterised test, named in words. A case struct derives
// from TCase, and its Name is both the test's id (CaseName, given to
// INSTANTIATE_TEST_SUITE_P) and what gtest prints for the case in a failure
// line (PrintTo, which gtest finds through the base class).

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace cases {

struct TCase {
    std::string Name;
};

template <std::derived_from<TCase> T> void PrintTo(const T& tested, std::ostream* out)
{
    *out << tested.Name;
}

} // namespace cases

using cases::TCase;

struct CaseName {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& tested) const
    {
        return tested.param.Name;
    }
};
