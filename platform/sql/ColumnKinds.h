// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The one table from the databases' column types to the table's field kinds.

#include "db/FieldType.h"
#include "sql/SqlSession.h"

#include <span>
#include <string_view>

enum class TKindDialects : unsigned char { SQLite = 1, PostgreSQL = 2, Both = 3 };

// What a row says besides its kind.
enum TColumnKindFlag : unsigned char {
    kfNone = 0,
    // A text whose Size is its declared length.
    kfSized = 1,
    // A date without a time of day.
    kfDateOnly = 2,
    // PostgreSQL's 4-byte float, read widened to a double.
    kfSingle = 4,
    // A 64-bit integer.
    kfWide = 8,
    // An exact decimal: its precision and scale, where declared, are the
    // float field's Precision and Size.
    kfDecimal = 16,
    // A type without an order, left out of an ORDER BY.
    kfUnordered = 32,
};

struct TColumnKind {
    // The type's name as the session reads it: SQLite's declared name in
    // lower case, PostgreSQL's catalog name.
    std::string_view TypeName;
    TKindDialects Dialects;
    TFieldType Kind;
    unsigned char Flags { kfNone };

    constexpr bool Has(TColumnKindFlag flag) const { return (Flags & flag) != 0; }
};

std::span<const TColumnKind> ColumnKinds();
// The table's row for a type of the dialect; on SQLite, for a type the table
// does not list, the row of its affinity. Null for a type no kind holds.
const TColumnKind* FindColumnKind(TSqlDialect dialect, std::string_view typeName);

// The most significant digits a float field keeps of a decimal.
inline constexpr int MaxDecimalDigits = 15;
