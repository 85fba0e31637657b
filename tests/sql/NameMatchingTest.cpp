// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Names on PostgreSQL that more than one column or table could answer to:
// columns that differ only in case, and a dotted table name that is a
// schema's table and also a table's own name.

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "ProvidedTable.h"
#include "SqlFixture.h"

#include "db/Field.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(PostgresCasedColumnsTest, EachFieldEditsItsOwnColumn)
{
    TScratchDatabase db(TBackend::Postgres);
    db.Exec(R"(CREATE TABLE cased (id integer PRIMARY KEY, "a" text, "A" text))");
    db.Exec("INSERT INTO cased VALUES (1, 'lower', 'upper')");
    TProvidedTable cased("cased");
    db.Configure(*cased.Connection);
    auto* table = cased.Table;
    table->Open();
    EXPECT_EQ(table->FieldByName("a").AsString(), "lower");
    EXPECT_EQ(table->FieldByName("A").AsString(), "upper");
    table->Edit();
    table->FieldByName("A").SetAsString("new upper");
    table->Post();
    EXPECT_EQ(table->ApplyUpdates(0), 0);
    EXPECT_EQ(db.Scalar(R"(SELECT "a" || '; ' || "A" FROM cased)"), "lower; new upper");
}

// Beside the test's own schema, on the search path, another named after it
// holds table t; the test's own holds a table whose name is the other's
// schema-qualified one, and so is written the same.
struct TDottedNames : TSqlFixture {
    TDottedNames()
        : TSqlFixture(TBackend::Postgres)
    {
        Db.Exec("CREATE SCHEMA " + Other);
        Db.Exec("CREATE TABLE " + Other + ".t (v text)");
        Db.Exec("INSERT INTO " + Other + ".t VALUES ('its schema''s t')");
        Db.Exec("CREATE TABLE " + Other + ".u (v text)");
        Db.Exec("INSERT INTO " + Other + ".u VALUES ('its schema''s u')");
        Db.Exec("CREATE TABLE \"" + Other + ".t\" (v text)");
        Db.Exec("INSERT INTO \"" + Other + ".t\" VALUES ('the dotted name')");
    }
    ~TDottedNames() { Db.Exec("DROP SCHEMA " + Other + " CASCADE"); }

    // Writes "{own}" as the test's schema and "{other}" as the other.
    std::string Named(std::string text) const
    {
        for (auto [mark, name] : { std::pair<std::string, std::string> { "{own}", Db.Schema() },
                 { "{other}", Other } }) {
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), name);
        }
        return text;
    }

    const std::string Other { Db.Schema() + "_s" };
};

struct TDottedCase : TCase {
    std::string TableName;
    // The one value of the table it opens, or the error.
    std::string Read;
    std::string Error;
};

class PostgresDottedNameTest : public testing::TestWithParam<TDottedCase> { };

TEST_P(PostgresDottedNameTest, OpensTheTableItCanOnlyMean)
{
    const auto& c = GetParam();
    TDottedNames t;
    t.Provider->SetTableName(t.Named(c.TableName));
    EXPECT_EQ(ErrorOf([&] { t.Fetch(); }), t.Named(c.Error));
    if (c.Error.empty()) {
        ASSERT_EQ(t.Rows.size(), 1u);
        EXPECT_EQ(t.Rows[0][0], TFieldValue(c.Read));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PostgresDottedNameTest,
    testing::Values(
        TDottedCase { { "SchemaAndTableOrOneTable" }, "{other}.t", "",
            "SqlProvider1: TableName {other}.t could be table t of schema {other} or table "
            "{other}.t of schema {own}; write {own}.{other}.t for the one on the search path" },
        TDottedCase { { "TheDottedTableByItsSchema" }, "{own}.{other}.t", "the dotted name", "" },
        TDottedCase { { "OnlyASchemaAndTable" }, "{other}.u", "its schema's u", "" },
        TDottedCase { { "EitherInAnotherCase" }, "{other}.T", "",
            "SqlProvider1: TableName {other}.T matches several names that differ only in case; "
            "write it as the database spells it" }),
    CaseName());

} // namespace
