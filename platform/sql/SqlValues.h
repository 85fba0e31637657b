// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// How each field kind's values are read from a database's results and bound
// to its statements. A value that its kind cannot hold exactly is refused,
// naming the field, rather than rounded.

#include "db/FieldType.h"
#include "sql/SqlSession.h"
#include "sql/SqliteStorage.h"

#include <string>
#include <string_view>

// A column of a provider's table.
struct TSqlField {
    // The database's own spelling.
    std::string Name;
    std::string Quoted;
    // As the database declares it, for messages.
    std::string TypeText;
    TFieldType Kind { TFieldType::ftString };
    int Size { 0 };
    // An integer column: read and bound as whole numbers, within 32 bits for
    // an ftInteger field and within 2^53 otherwise.
    bool WholeNumber { false };
    bool DateOnly { false };
    bool Single { false };
    // Part of the table's primary key.
    bool Primary { false };
    // Computed by the database: read, compared and read back, never written.
    bool Generated { false };
    // How SQLite converts what its column is given.
    TSqliteAffinity Affinity { TSqliteAffinity::Blob };
};

// What a result row gives for the field, under the dialect's reading.
std::string SelectExpression(TSqlDialect dialect, const TSqlField& field);
// What a WHERE clause compares with an unchanged value's CompareParam: SQLite
// compares a date-time as its date functions read it, so that texts in
// different forms and Julian day numbers of the same time are equal.
std::string CompareExpression(TSqlDialect dialect, const TSqlField& field);

// The field's value from one cell. Raises EDatabaseError, named after owner,
// for a value the kind cannot hold exactly.
void ReadCell(TSqlDialect dialect, const TSqlField& field, const TSqlCell& cell, TFieldValue& out,
    std::string_view owner);
// Sets out to the bound value that stores value in the field's column; raises
// EDatabaseError, named after owner, for a value the column cannot take. Out
// is reused rather than returned, so that a text bound again keeps its buffer.
void WriteParam(TSqlDialect dialect, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, TSqlParam& out);
// Whether reading stored, what WriteParam bound for value as SQLite holds it,
// gives value again, bit for bit. Scratch is overwritten.
bool SqliteReadsBack(const TSqlField& field, const TSqlParam& stored, const TFieldValue& value,
    TFieldValue& scratch);
// Sets out to the bound value that CompareExpression equals while the column
// still holds value, a value read from it.
void CompareParam(TSqlDialect dialect, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, TSqlParam& out);
