// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A table's apply to SQLite where one change fails, with or without the
// savepoint that a change of one row by its key goes without there: the file
// keeps every other change and nothing of the failed one, or, where the
// failure ends the transaction, nothing at all; the table keeps what it could
// not send.

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TFailureCase : TCase {
    // What another user does between the fetch and the apply.
    std::string Other;
    // What the apply raises; empty where a handler skips the failed change.
    std::string Error;
    // The orders in the file afterwards.
    std::string Stored;
    int ChangesLeft;
};

class ApplyFailureTest : public testing::TestWithParam<TFailureCase> { };

// Every order, as "ID Product Count; ...".
std::string StoredOrders(TScratchDatabase& db)
{
    return db
        .Scalar("SELECT group_concat(ID || ' ' || Product || ' ' || Count, '; ') FROM (SELECT * "
                "FROM Orders ORDER BY ID)")
        .value_or("");
}

std::string TableOrders(TClientDataSet& table)
{
    std::string orders;
    for (table.First(); !table.Eof(); table.Next())
        orders += (orders.empty() ? "" : "; ") + table.FieldByName("ID").AsString() + " "
            + table.FieldByName("Product").AsString() + " " + table.FieldByName("Count").AsString();
    return orders;
}

// Order 1's product and order 2's count change, orders 3 and 4 are added.
TEST_P(ApplyFailureTest, LeavesTheFileAndTheTableRight)
{
    const TFailureCase& c = GetParam();
    TScratchDatabase db(TBackend::Sqlite);
    db.Exec("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Product VARCHAR(40), Count INTEGER)");
    db.Exec("CREATE TABLE Log (Note TEXT)");
    db.Exec("INSERT INTO Orders VALUES (1, 'Tea', 1), (2, 'Cocoa', 2)");
    TProvidedTable orders("Orders");
    db.Configure(*orders.Connection);
    auto* table = orders.Table;
    table->Open();
    table->First();
    table->Edit();
    table->FieldByName("Product").SetAsString("Coffee");
    table->Post();
    table->Next();
    table->Edit();
    table->FieldByName("Count").SetAsInteger(20);
    table->Post();
    table->AppendRecord({ 3, "Bad", 3 });
    table->AppendRecord({ 4, "Cake", 4 });
    db.Exec(c.Other);
    int reconciled = 0;
    table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError&, TUpdateKind, TReconcileAction& action) {
              ++reconciled;
              action = TReconcileAction::raSkip;
          };

    int failed = 0;
    EXPECT_EQ(ErrorOf([&] { failed = table->ApplyUpdates(-1); }), c.Error);
    EXPECT_EQ(failed, c.Error.empty() ? 1 : 0);
    EXPECT_EQ(reconciled, c.Error.empty() ? 1 : 0);
    EXPECT_EQ(StoredOrders(db), c.Stored);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Log"), "0");
    EXPECT_EQ(TableOrders(*table), "1 Coffee 1; 2 Cocoa 20; 3 Bad 3; 4 Cake 4");
    EXPECT_EQ(table->ChangeCount(), c.ChangesLeft);
}

// Each trigger logs before it fails, so that what a failed change leaves
// behind shows in the log.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyFailureTest,
    testing::Values(
        TFailureCase { { "AnInsertAborted" },
            "CREATE TRIGGER bad BEFORE INSERT ON Orders WHEN new.Product = 'Bad' BEGIN INSERT "
            "INTO Log VALUES ('bad'); SELECT RAISE(ABORT, 'no bad orders'); END",
            "", "1 Coffee 1; 2 Cocoa 20; 4 Cake 4", 1 },
        // FAIL keeps what the statement did before it failed, its row included.
        TFailureCase { { "AnInsertFailedAfterItsRow" },
            "CREATE TRIGGER bad AFTER INSERT ON Orders WHEN new.Product = 'Bad' BEGIN INSERT "
            "INTO Log VALUES ('bad'); SELECT RAISE(FAIL, 'no bad orders'); END",
            "", "1 Coffee 1; 2 Cocoa 20; 4 Cake 4", 1 },
        // IGNORE drops the row's update but keeps what the trigger did before.
        TFailureCase { { "AnUpdateIgnored" },
            "CREATE TRIGGER still BEFORE UPDATE ON Orders WHEN new.Count = 20 BEGIN INSERT "
            "INTO Log VALUES ('still'); SELECT RAISE(IGNORE); END",
            "", "1 Coffee 1; 2 Cocoa 2; 3 Bad 3; 4 Cake 4", 1 },
        TFailureCase { { "AnUpdateOfARowGone" }, "DELETE FROM Orders WHERE ID = 2", "",
            "1 Coffee 1; 3 Bad 3; 4 Cake 4", 1 },
        TFailureCase { { "AnInsertRolledBack" },
            "CREATE TRIGGER bad BEFORE INSERT ON Orders WHEN new.Product = 'Bad' BEGIN SELECT "
            "RAISE(ROLLBACK, 'no bad orders'); END",
            "Provider: inserting into table Orders: no bad orders; every change of the "
            "apply is undone",
            "1 Tea 1; 2 Cocoa 2", 4 },
        // The row went in, but what a trigger made of it cannot be read back.
        TFailureCase { { "AnInsertReadBackRefused" },
            "CREATE TRIGGER odd AFTER INSERT ON Orders WHEN new.Product = 'Bad' BEGIN UPDATE "
            "Orders SET Count = 1.5 WHERE ID = new.ID; END",
            "Provider: Field 'Count' holds 1.5, not a whole number; every change of the "
            "apply is undone",
            "1 Tea 1; 2 Cocoa 2", 4 }),
    CaseName());

} // namespace
