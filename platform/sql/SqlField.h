// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "db/FieldType.h"
#include "sql/SqliteStorage.h"

#include <string>

// A column of a provider's table.
struct TSqlField {
    // The database's own spelling.
    std::string Name;
    std::string Quoted;
    // As the database declares it, for messages.
    std::string TypeText;
    TFieldType Kind { TFieldType::ftString };
    // A text's declared length, or a decimal's scale.
    int Size { 0 };
    // A decimal's declared digits; 0 for a decimal of any.
    int Precision { 0 };
    // An exact decimal column, in which no value may be rounded, read or written.
    bool Decimal { false };
    // A type without an order (PostgreSQL's json), which an ORDER BY leaves out.
    bool Unordered { false };
    // An integer column: read and bound as whole numbers, within 32 bits for
    // an ftInteger field and within 2^53 otherwise.
    bool WholeNumber { false };
    bool DateOnly { false };
    bool Single { false };
    // Part of the table's primary key.
    bool Primary { false };
    // Computed by the database: read, compared and read back, never written.
    bool Generated { false };
    // Refuses an empty value and gets none of its own, so a record needs one.
    bool Required { false };
    // How SQLite converts what its column is given.
    TSqliteAffinity Affinity { TSqliteAffinity::Blob };
};
