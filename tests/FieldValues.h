// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// Comparing and showing field values in tests.

#include "db/FieldType.h"

#include <bit>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

// Equal when both are empty, the same text, or numbers of the same bits:
// -0.0 and 0.0 differ, and so do NaNs of different payloads, which the table
// keeps as they are.
inline bool SameValue(const TFieldValue& a, const TFieldValue& b)
{
    if (a.IsNumber() && b.IsNumber())
        return std::bit_cast<std::uint64_t>(a.Number()) == std::bit_cast<std::uint64_t>(b.Number());
    return a == b;
}

// "empty", a text in quotes, or a number with every digit a double holds, and its bits.
inline std::string Show(const TFieldValue& value)
{
    if (value.IsNull())
        return "empty";
    if (value.IsText())
        return "'" + std::string(value.Text()) + "' (" + std::to_string(value.Text().size())
            + " bytes)";
    std::ostringstream out;
    out.precision(17);
    out << value.Number() << " (bits " << std::hex << std::bit_cast<std::uint64_t>(value.Number())
        << ")";
    return out.str();
}

// How gtest prints a value in a failed comparison.
inline void PrintTo(const TFieldValue& value, std::ostream* out)
{
    *out << Show(value);
}
