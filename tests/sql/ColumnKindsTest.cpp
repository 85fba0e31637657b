// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "ProvidedTable.h"
#include "SqlFixture.h"

#include "db/FieldType.h"
#include "sql/ColumnKinds.h"

#include <gmock/gmock.h>

#include <cctype>

using testing::HasSubstr;

namespace {

// Each test runs once per backend, the fixture's database opened for the backend that GetParam()
// gives.
struct ColumnKindsTest : testing::TestWithParam<TBackend>, TSqlFixture {
    ColumnKindsTest()
        : TSqlFixture(GetParam())
    {
    }
    TSqlDialect Dialect() const
    {
        // Only Sqlite picks the SQLite dialect; any other backend value is taken as PostgreSQL.
        return GetParam() == TBackend::Sqlite ? TSqlDialect::SQLite : TSqlDialect::PostgreSQL;
    }
    // Dialects is read as a bit mask: a row serves this backend when its bit for the current
    // dialect is set, so a row marked for both dialects is used on either.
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
        // Columns are named by expected.size(), the count of rows kept so far, so rows another
        // dialect owns leave no gap: three served rows give c0, c1, c2 whatever their places in
        // ColumnKinds().
        std::string columns;
        for (const auto& row : ColumnKinds()) {
            if (!Serves(row))
                continue;
            const std::string name = "c" + std::to_string(expected.size());
            const bool sized = row.Has(kfSized) && withLength;
            // The separator goes before every column but the first; a sized row with withLength
            // adds "(12)", e.g. "c0 X, c1 Y(12)".
            columns += (columns.empty() ? "" : ", ") + name + " " + std::string(row.TypeName)
                + (sized ? "(12)" : "");
            // The expected size is 12 only where the length was declared; a sized type declared
            // bare must come back with size 0, which is what the second test checks.
            expected.push_back({ name, row.Kind, sized ? 12 : 0 });
        }
        // The table name is fixed, so this can run once per fixture.
        Db.Exec("CREATE TABLE kinds (" + columns + ")");
        Provider->SetTableName("kinds");
        return Fetch();
    }
};

// expected starts empty and is filled by the call itself; the comparison still sees it complete
// because gtest binds both operands by reference before comparing.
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

// SQLite's INTEGER is the 64-bit rowid type and maps to the large kind, while PostgreSQL's integer
// is 32-bit; bigint and int8 are large on both, smallint never is.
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

// ByBackend() names each instance after its backend.
INSTANTIATE_TEST_SUITE_P(
    Backends, ColumnKindsTest, testing::Values(TBackend::Sqlite, TBackend::Postgres), ByBackend());

// A column declaration that no field kind can hold, with the backend it is tried on.
struct TUnusableCase {
    TBackend Backend;
    // The column's declaration and the type as the message shows it.
    std::string Declared;
    std::string Shown;
};

// gtest prints a parameter through this overload, so a failure shows the backend and the
// declaration rather than raw bytes.
void PrintTo(const TUnusableCase& tested, std::ostream* out)
{
    *out << BackendName(tested.Backend) << " " << tested.Declared;
}

struct UnusableColumnTest : testing::TestWithParam<TUnusableCase>, TSqlFixture {
    UnusableColumnTest()
        : TSqlFixture(GetParam().Backend)
    {
        // "Goods" and "Picture" are quoted so that PostgreSQL keeps their mixed case.
        Db.Exec("CREATE TABLE \"Goods\" (id integer PRIMARY KEY, name varchar(20), \"Picture\" "
            + GetParam().Declared + ")");
        // The row leaves Picture out, so it holds the column's default.
        Db.Exec("INSERT INTO \"Goods\" (id, name) VALUES (1, 'tea')");
        Provider->SetTableName("Goods");
    }
    // Why the column of the table has no field.
    static std::string Reason(const std::string& table)
    {
        // Shown can differ from Declared where the server names the type its own way, e.g.
        // timestamptz is reported as "timestamp with time zone".
        return "column Picture of table " + table + " " + GetParam().Shown
            + ", which no field kind holds";
    }
};

// The rest of the table opens and saves; an insert leaves the column to its
// default and a modify leaves it as it is.
TEST_P(UnusableColumnTest, IsLeftOutWhileTheRestOpensAndSaves)
{
    // Every existing row gets a NULL Picture, so the final count of NULLs covers both the old row
    // and the inserted one.
    Db.Exec("UPDATE \"Goods\" SET \"Picture\" = NULL");
    auto defs = Fetch();
    // Only id and name become fields; Picture is left out.
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[1].Name, "name");
    ASSERT_EQ(Rows.size(), 1u);
    TRow coffee { 2, "coffee" };
    Insert(coffee);
    TRow original = Rows[0];
    TRow changed { 1, "green tea" };
    Modify(original, changed);
    Fetch();
    EXPECT_EQ(Rows, (std::vector<TRow> { { 1, "green tea" }, { 2, "coffee" } }));
    EXPECT_EQ(Db.Scalar("SELECT count(*) FROM \"Goods\" WHERE \"Picture\" IS NULL"), "2");
}

// Code or a control that asks for the column's field hears why there is none.
TEST_P(UnusableColumnTest, IsNamedWhenItsFieldIsAskedFor)
{
    TProvidedTable goods("Goods");
    Db.Configure(*goods.Connection);
    goods.Table->Open();
    // The lowercase "picture" still finds the unusable column and gets its reason, while a name
    // matching no column gets the plain message.
    EXPECT_EQ(ErrorOf([&] { goods.Table->FieldByName("picture"); }),
        "Field 'picture' not found: " + Reason("Goods"));
    EXPECT_EQ(ErrorOf([&] { goods.Table->FieldByName("colour"); }), "Field 'colour' not found");
}

TEST_P(UnusableColumnTest, IsRefusedWhereTheKeyNeedsIt)
{
    // KeyFields are separated by ';'; naming the unusable column among them fails the fetch before
    // any row is read.
    Provider->SetKeyFields("id;picture");
    EXPECT_EQ(ErrorOf([&] { Fetch(); }), "SqlProvider1: " + Reason("Goods"));
    EXPECT_TRUE(Rows.empty());
}

TEST_P(UnusableColumnTest, IsRefusedAsThePrimaryKey)
{
    // Here Picture is the table's own primary key, refused without any KeyFields being set.
    Db.Exec("CREATE TABLE \"Keyed\" (\"Picture\" " + GetParam().Declared
        + " PRIMARY KEY, name varchar(20))");
    Provider->SetTableName("Keyed");
    EXPECT_EQ(ErrorOf([&] { Fetch(); }), "SqlProvider1: " + Reason("Keyed"));
}

INSTANTIATE_TEST_SUITE_P(Types, UnusableColumnTest,
    testing::Values(TUnusableCase { TBackend::Sqlite, "VARCHAR(10, 2)", "has type VARCHAR(10, 2)" },
        TUnusableCase { TBackend::Sqlite, "DECIMAL(16, 2)", "has type DECIMAL(16, 2)" },
        TUnusableCase { TBackend::Sqlite, "NUMERIC(5, 6)", "has type NUMERIC(5, 6)" },
        TUnusableCase { TBackend::Postgres, "numeric(16,2)", "has type numeric(16,2)" },
        TUnusableCase { TBackend::Postgres, "timestamptz", "has type timestamp with time zone" },
        TUnusableCase { TBackend::Postgres, "\"char\"", "has type \"char\"" }),
    [](const testing::TestParamInfo<TUnusableCase>& tested) {
        // gtest names must be alphanumeric or '_', so every other character of the declaration
        // becomes '_'; the index keeps names unique, e.g. the PostgreSQL "\"char\"" case ends in
        // "__char_5".
        std::string name = BackendName(tested.param.Backend) + "_";
        for (char c : tested.param.Declared)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + std::to_string(tested.index);
    });

// A column type, what it becomes, and a value that must come back through a
// fetch, a modify and an insert as it went.
struct TTypeCase : TCase {
    TBackend Backend;
    std::string Declared;
    // The expected definition with its name left empty; the test sets it to "v".
    TFieldDef Expected;
    // Stored goes into the first insert; Edited into the modify and into the second insert.
    TFieldValue Stored;
    TFieldValue Edited;
};

struct ColumnTypeTest : testing::TestWithParam<TTypeCase>, TSqlFixture {
    ColumnTypeTest()
        : TSqlFixture(GetParam().Backend)
    {
        Db.Exec("CREATE TABLE t (id integer PRIMARY KEY, v " + GetParam().Declared + ")");
        Provider->SetTableName("t");
    }
};

TEST_P(ColumnTypeTest, BecomesItsKindAndRoundTrips)
{
    const TTypeCase& tested = GetParam();
    TRow first { 1, tested.Stored };
    // The first fetch learns the table's columns before anything is inserted.
    Fetch();
    Insert(first);
    auto defs = Fetch();
    ASSERT_EQ(defs.size(), 2u);
    TFieldDef expected = tested.Expected;
    expected.Name = "v";
    EXPECT_EQ(defs[1], expected);
    ASSERT_EQ(Rows.size(), 1u);
    EXPECT_TRUE(Rows[0][1].IsIdenticalTo(tested.Stored));
    TRow edited { 1, tested.Edited };
    Modify(Rows[0], edited);
    TRow second { 2, tested.Edited };
    Insert(second);
    Fetch();
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_TRUE(Rows[0][1].IsIdenticalTo(tested.Edited));
    EXPECT_TRUE(Rows[1][1].IsIdenticalTo(tested.Edited));
    // The unchanged original still finds its row in every column.
    Provider->SetUpdateMode(TUpdateMode::upWhereAll);
    TRow back { 1, tested.Stored };
    // After the fetch Rows[0] holds Edited, so the modify back matches only if every column, v
    // included, compares equal to the value just read.
    Modify(Rows[0], back);
    Fetch();
    EXPECT_TRUE(Rows[0][1].IsIdenticalTo(tested.Stored));
}

// Zero bytes, bytes that are no UTF-8, a quote and a backslash.
const std::string Bytes("\x00\x01\xFF\x7F' );--\\\x00", 12);

// Each Expected lists name, kind, size, read-only flag and, for the decimal cases, a further 10
// matching the declared precision; -99999999.99 is the widest value that 10 digits with 2 decimals
// hold, and 123456789012345.0 has 15 significant digits.
INSTANTIATE_TEST_SUITE_P(Types, ColumnTypeTest,
    testing::Values(TTypeCase { { "SqliteNumeric" }, TBackend::Sqlite, "NUMERIC",
                        { {}, TFieldType::ftFloat }, 12.5, 3 },
        TTypeCase { { "SqliteDecimal" }, TBackend::Sqlite, "DECIMAL(10,2)",
            { {}, TFieldType::ftFloat, 2, false, 10 }, 12.25, -99999999.99 },
        TTypeCase {
            { "SqliteMoney" }, TBackend::Sqlite, "MONEY", { {}, TFieldType::ftFloat }, 0.1, 1e15 },
        TTypeCase { { "SqliteUntyped" }, TBackend::Sqlite, "", { {}, TFieldType::ftString }, "any",
            "thing" },
        TTypeCase {
            { "SqliteBlob" }, TBackend::Sqlite, "BLOB", { {}, TFieldType::ftBlob }, Bytes, "" },
        TTypeCase { { "SqliteLongBlob" }, TBackend::Sqlite, "LONGBLOB", { {}, TFieldType::ftBlob },
            "abc", Bytes },
        TTypeCase { { "SqliteVarchar2" }, TBackend::Sqlite, "VARCHAR2(8)",
            { {}, TFieldType::ftString, 8 }, "12", "text" },
        TTypeCase { { "SqliteJson" }, TBackend::Sqlite, "JSON", { {}, TFieldType::ftString },
            "{\"a\": [1]}", "[]" },
        TTypeCase { { "PostgresNumeric" }, TBackend::Postgres, "numeric(10,2)",
            { {}, TFieldType::ftFloat, 2, false, 10 }, 12.25, -99999999.99 },
        TTypeCase { { "PostgresUnconstrainedNumeric" }, TBackend::Postgres, "numeric",
            { {}, TFieldType::ftFloat }, 0.1, 123456789012345.0 },
        TTypeCase { { "PostgresBytea" }, TBackend::Postgres, "bytea", { {}, TFieldType::ftBlob },
            Bytes, "" },
        TTypeCase { { "PostgresJson" }, TBackend::Postgres, "json", { {}, TFieldType::ftString },
            "{\"a\": [1]}", "[]" },
        TTypeCase { { "PostgresJsonb" }, TBackend::Postgres, "jsonb", { {}, TFieldType::ftString },
            "{\"a\": [1]}", "[]" }),
    CaseName());

} // namespace
