// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "../ErrorOf.h"
#include "SqlFixture.h"

#include "db/FieldType.h"
#include "sql/ColumnKinds.h"

#include <gmock/gmock.h>

#include <cctype>

using testing::HasSubstr;

namespace {

struct ColumnKindsTest : testing::TestWithParam<TBackend>, TSqlFixture {
    ColumnKindsTest()
        : TSqlFixture(GetParam())
    {
    }
    TSqlDialect Dialect() const
    {
        return GetParam() == TBackend::Sqlite ? TSqlDialect::SQLite : TSqlDialect::PostgreSQL;
    }
    bool Serves(const TColumnKind& row) const
    {
        auto bit
            = Dialect() == TSqlDialect::SQLite ? TKindDialects::SQLite : TKindDialects::PostgreSQL;
        return (static_cast<unsigned>(row.Dialects) & static_cast<unsigned>(bit)) != 0;
    }
    // A table with a column of each of the rows' types, named c0, c1, ...;
    // sized texts declared with a length of 12 or with none.
    TFieldDefs FetchEveryKind(bool withLength, TFieldDefs& expected)
    {
        std::string columns;
        for (const auto& row : ColumnKinds()) {
            if (!Serves(row))
                continue;
            const std::string name = "c" + std::to_string(expected.size());
            const bool sized = row.Has(kfSized) && withLength;
            columns += (columns.empty() ? "" : ", ") + name + " " + std::string(row.TypeName)
                + (sized ? "(12)" : "");
            expected.push_back({ name, row.Kind, sized ? 12 : 0 });
        }
        Db.Exec("CREATE TABLE kinds (" + columns + ")");
        Provider->SetTableName("kinds");
        return Fetch();
    }
};

TEST_P(ColumnKindsTest, MapsEveryTypeOfTheTable)
{
    TFieldDefs expected;
    EXPECT_EQ(FetchEveryKind(true, expected), expected);
}

TEST_P(ColumnKindsTest, GivesATextWithoutADeclaredLengthNoSize)
{
    TFieldDefs expected;
    EXPECT_EQ(FetchEveryKind(false, expected), expected);
}

TEST_P(ColumnKindsTest, MapsSixtyFourBitIntegersToTheLargeKind)
{
    Db.Exec(Db.Pick("CREATE TABLE t (a INTEGER, b BIGINT, c INT, d SMALLINT)",
        "CREATE TABLE t (a integer, b bigint, c int8, d smallint)"));
    Provider->SetTableName("t");
    auto defs = Fetch();
    ASSERT_EQ(defs.size(), 4u);
    const TFieldType first
        = GetParam() == TBackend::Sqlite ? TFieldType::ftLargeint : TFieldType::ftInteger;
    EXPECT_EQ(defs[0].DataType, first);
    EXPECT_EQ(defs[1].DataType, TFieldType::ftLargeint);
    EXPECT_EQ(defs[2].DataType, TFieldType::ftLargeint);
    EXPECT_EQ(defs[3].DataType, TFieldType::ftInteger);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, ColumnKindsTest, testing::Values(TBackend::Sqlite, TBackend::Postgres), ByBackend());

struct TUnsupportedCase {
    TBackend Backend;
    // The column's declaration and the type as the message shows it.
    std::string Declared;
    std::string Shown;
};

void PrintTo(const TUnsupportedCase& tested, std::ostream* out)
{
    *out << BackendName(tested.Backend) << " " << tested.Declared;
}

struct UnsupportedKindTest : testing::TestWithParam<TUnsupportedCase>, TSqlFixture {
    UnsupportedKindTest()
        : TSqlFixture(GetParam().Backend)
    {
    }
};

// The fetch fails before any row is handed on, naming the column and its type.
TEST_P(UnsupportedKindTest, FailsTheFetchNamingTheColumn)
{
    Db.Exec(
        "CREATE TABLE \"Goods\" (id integer PRIMARY KEY, \"Picture\" " + GetParam().Declared + ")");
    Db.Exec("INSERT INTO \"Goods\" (id) VALUES (1)");
    Provider->SetTableName("Goods");
    EXPECT_EQ(ErrorOf([&] { Fetch(); }),
        "SqlProvider1: column Picture of table Goods " + GetParam().Shown
            + ", which no field kind holds");
    EXPECT_TRUE(Rows.empty());
}

INSTANTIATE_TEST_SUITE_P(Types, UnsupportedKindTest,
    testing::Values(TUnsupportedCase { TBackend::Sqlite, "BLOB", "has type BLOB" },
        TUnsupportedCase { TBackend::Sqlite, "NUMERIC(10, 2)", "has type NUMERIC(10, 2)" },
        TUnsupportedCase { TBackend::Sqlite, "VARCHAR(10, 2)", "has type VARCHAR(10, 2)" },
        TUnsupportedCase { TBackend::Sqlite, "", "has no declared type" },
        TUnsupportedCase { TBackend::Postgres, "numeric(10,2)", "has type numeric(10,2)" },
        TUnsupportedCase { TBackend::Postgres, "bytea", "has type bytea" },
        TUnsupportedCase { TBackend::Postgres, "timestamptz", "has type timestamp with time zone" },
        TUnsupportedCase { TBackend::Postgres, "\"char\"", "has type \"char\"" }),
    [](const testing::TestParamInfo<TUnsupportedCase>& tested) {
        std::string name = BackendName(tested.param.Backend) + "_";
        for (char c : tested.param.Declared)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + std::to_string(tested.index);
    });

} // namespace
