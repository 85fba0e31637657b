// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Comparison of names without regard to ASCII case.

#pragma once

#include <algorithm>
#include <string_view>

/// Names of components, classes and properties compare without regard to ASCII case.
inline bool SameText(std::string_view a, std::string_view b)
{
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}
