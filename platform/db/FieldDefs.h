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

    /// Same name and kind.
    bool operator==(const TFieldDef&) const = default;
};

/// A table's columns, in order.
using TFieldDefs = std::vector<TFieldDef>;
