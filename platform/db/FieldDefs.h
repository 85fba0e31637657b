// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Column definitions of a table.

#pragma once

#include "db/FieldType.h"

#include <string>
#include <vector>

/// One column of a table's structure.
struct TFieldDef {
    /// The column's name.
    std::string Name;
    /// The column's kind.
    TFieldType DataType { TFieldType::ftFloat };
    /// For a text, the most characters it takes, 0 for no limit; for a float
    /// of a decimal column, its digits after the point; 0 for the other kinds.
    int Size { 0 };
    /// The database computes the column (a generated column), so its fields are read-only.
    bool ReadOnly { false };
    /// For a float of a decimal column, its digits in all; 0 when none were declared.
    int Precision { 0 };
    /// The column refuses an empty value and gets none of its own (NOT NULL
    /// without a default), so its fields are required.
    bool Required { false };

    /// Same name, kind, size, precision and attributes.
    bool operator==(const TFieldDef&) const = default;
};

/// A table's columns, in order.
using TFieldDefs = std::vector<TFieldDef>;

/// The most significant digits a float field holds exactly, and so the widest
/// decimal column it stands for.
inline constexpr int MaxFloatDigits = 15;

/// What is wrong with a Size for a column of the kind, to follow the column's
/// name in an error message ("has Size -1; a text takes ..."); empty when
/// nothing is. Wider than the Size itself, for sizes as a layout writes them.
std::string SizeFault(TFieldType type, long long size);
