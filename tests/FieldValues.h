// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// Comparing and showing field values in tests.

#include "db/FieldType.h"

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

// Equal when both are empty or both hold the same bits: -0.0 and 0.0 differ,
// and so do NaNs of different payloads, which the table keeps as they are.
inline bool SameValue(const TFieldValue& a, const TFieldValue& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

// "empty", or the value with every digit a double holds, and its bits.
inline std::string Show(const TFieldValue& value)
{
    if (!value)
        return "empty";
    std::ostringstream out;
    out.precision(17);
    out << *value << " (bits " << std::hex << std::bit_cast<std::uint64_t>(*value) << ")";
    return out.str();
}
