// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// Tables with a row per enumerator of an enum that counts from 0, kept in the
// enum's order so that an enumerator's value is its row's index. A table
// checks itself with static_assert(RowsFollowTheEnum(...)).

#include <cstddef>
#include <span>

template <class Row, class Enum>
constexpr bool RowsFollowTheEnum(std::span<const Row> rows, Enum Row::*key, std::size_t count)
{
    if (rows.size() != count)
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<std::size_t>(rows[i].*key) != i)
            return false;
    }
    return true;
}

// The row of value, or null for a value cast from a number that names no
// enumerator.
template <class Row, class Enum> const Row* RowOf(std::span<const Row> rows, Enum value)
{
    auto index = static_cast<std::size_t>(value);
    return index < rows.size() ? &rows[index] : nullptr;
}
