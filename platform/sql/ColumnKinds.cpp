// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/ColumnKinds.h"

#include "sql/SqliteStorage.h"

#include <algorithm>

namespace {

using enum TKindDialects;
using enum TFieldType;

// SQLite keeps any integer in 8 bytes whatever its column declares, so the
// 64-bit rows are those that name no smaller width. A value that a kind cannot
// hold is refused when read.
constexpr TColumnKind Kinds[] = {
    { "int2", Both, ftInteger },
    { "int4", Both, ftInteger },
    { "smallint", SQLite, ftInteger },
    { "tinyint", SQLite, ftInteger },
    { "mediumint", SQLite, ftInteger },
    { "int8", Both, ftLargeint, kfWide },
    { "bigint", SQLite, ftLargeint, kfWide },
    { "int", SQLite, ftLargeint, kfWide },
    { "integer", SQLite, ftLargeint, kfWide },
    { "float4", PostgreSQL, ftFloat, kfSingle },
    { "float8", Both, ftFloat },
    { "real", SQLite, ftFloat },
    { "double", SQLite, ftFloat },
    { "double precision", SQLite, ftFloat },
    { "float", SQLite, ftFloat },
    { "date", Both, ftDateTime, kfDateOnly },
    { "timestamp", Both, ftDateTime },
    { "datetime", SQLite, ftDateTime },
    { "text", Both, ftString },
    { "clob", SQLite, ftString },
    { "varchar", Both, ftString, kfSized },
    { "bpchar", PostgreSQL, ftString, kfSized },
    { "char", SQLite, ftString, kfSized },
    { "character", SQLite, ftString, kfSized },
    { "character varying", SQLite, ftString, kfSized },
    { "nchar", SQLite, ftString, kfSized },
    { "nvarchar", SQLite, ftString, kfSized },
    { "bool", Both, ftBoolean },
    { "boolean", SQLite, ftBoolean },
    { "numeric", Both, ftFloat, kfDecimal },
    { "decimal", SQLite, ftFloat, kfDecimal },
    { "json", Both, ftString, kfUnordered },
    { "jsonb", Both, ftString },
    { "blob", SQLite, ftBlob },
    { "bytea", PostgreSQL, ftBlob },
};

// SQLite gives any other declared type an affinity by the words in it, and
// so a kind: MONEY is NUMERIC, VARCHAR2 a text, LONGBLOB binary data. An
// untyped column, which has no declared type, is named by its values' kind
// (TSqliteSession::Columns) and found above.
constexpr TColumnKind AffinityKinds[] = {
    { "", SQLite, ftString, kfSized },
    { "", SQLite, ftFloat, kfDecimal },
    { "", SQLite, ftLargeint, kfWide },
    { "", SQLite, ftFloat },
    { "", SQLite, ftBlob },
};
static_assert(AffinityKinds[static_cast<int>(TSqliteAffinity::Numeric)].Has(kfDecimal)
        && AffinityKinds[static_cast<int>(TSqliteAffinity::Blob)].Kind == ftBlob,
    "one row per TSqliteAffinity, in its order");

bool Serves(TKindDialects dialects, TSqlDialect dialect)
{
    auto bit = dialect == TSqlDialect::SQLite ? SQLite : PostgreSQL;
    return (static_cast<unsigned>(dialects) & static_cast<unsigned>(bit)) != 0;
}

} // namespace

std::span<const TColumnKind> ColumnKinds()
{
    return Kinds;
}

const TColumnKind* FindColumnKind(TSqlDialect dialect, std::string_view typeName)
{
    auto found = std::ranges::find_if(Kinds, [&](const TColumnKind& row) {
        return row.TypeName == typeName && Serves(row.Dialects, dialect);
    });
    if (found != std::end(Kinds))
        return found;
    if (dialect != TSqlDialect::SQLite || typeName.empty())
        return nullptr;
    return &AffinityKinds[static_cast<int>(SqliteAffinity(typeName))];
}
