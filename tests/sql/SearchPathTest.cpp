// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Another role may make functions and operators in a schema on the search
// path with the names of the catalog's own, to have them run with the rights
// of whoever opens a table. None of the library's own queries calls them.

#include "../CaseName.h"
#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TSearchPathCase : TCase {
    // The schema of the test's own comes first; written after it, the
    // catalog's operators lose to same-typed ones there too.
    std::string SearchPath;
};

class SearchPathPostgresTest : public testing::TestWithParam<TSearchPathCase> { };

TEST_P(SearchPathPostgresTest, RunsNoneOfTheFunctionsItFindsThere)
{
    TScratchDatabase db(TBackend::Postgres);
    const std::string trap = " LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'a function on the "
                             "search path ran in place of the catalog''s'; END $$";
    for (const char* function : { "unnest(smallint[]) RETURNS SETOF smallint",
             "format_type(oid, integer) RETURNS text", "pg_table_is_visible(oid) RETURNS boolean",
             "pg_current_xact_id() RETURNS xid8", "pg_xact_status(xid8) RETURNS text" })
        db.Exec(std::string("CREATE FUNCTION ") + function + trap);
    struct TOperator {
        const char* Name;
        const char* Left;
        const char* Right;
    };
    int made = 0;
    for (auto [name, left, right] :
        { TOperator { "=", "oid", "oid" }, TOperator { "=", "smallint", "smallint" },
            TOperator { "=", "\"char\"", "\"char\"" }, TOperator { "<>", "name", "name" },
            TOperator { "!~~", "text", "text" }, TOperator { ">", "smallint", "smallint" } }) {
        const std::string function = "trap_" + std::to_string(++made);
        db.Exec(
            "CREATE FUNCTION " + function + "(" + left + ", " + right + ") RETURNS boolean" + trap);
        db.Exec(std::string("CREATE OPERATOR ") + name + " (LEFTARG = " + left
            + ", RIGHTARG = " + right + ", FUNCTION = " + function + ")");
    }
    db.Exec("CREATE TABLE orders (id integer PRIMARY KEY, product text)");
    db.Exec("INSERT INTO orders VALUES (1, 'Tea')");

    TProvidedTable orders("orders");
    db.Configure(*orders.Connection);
    orders.Connection->SetConnectOptions(
        "options=-csearch_path=" + db.Schema() + GetParam().SearchPath);
    auto* table = orders.Table;
    table->Open();
    ASSERT_EQ(table->RecordCount(), 1);
    table->Edit();
    table->FieldByName("product").SetAsString("Green tea");
    table->Post();
    EXPECT_EQ(table->ApplyUpdates(0), 0);
    EXPECT_EQ(db.Scalar("SELECT product FROM orders"), "Green tea");
}

INSTANTIATE_TEST_SUITE_P(Paths, SearchPathPostgresTest,
    testing::Values(TSearchPathCase { { "CatalogFirst" }, "" },
        TSearchPathCase { { "CatalogAfter" }, ",pg_catalog" }),
    CaseName());

} // namespace
