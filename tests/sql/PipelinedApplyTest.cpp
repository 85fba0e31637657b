// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// An apply to PostgreSQL sends its changes as pipelines, more than one for
// these 300 orders: each answer is still checked for its own record, a
// failed change is undone alone only where a handler may send it again, and
// what the database made of each record comes back to it.

#include "../ErrorOf.h"
#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int Orders = 300;

struct TPipelinedOrders {
    TPipelinedOrders()
    {
        Db.Exec("CREATE TABLE orders (id serial PRIMARY KEY, product varchar(40), "
                "quantity integer CHECK (quantity >= 0))");
        Db.Exec("INSERT INTO orders (product, quantity) SELECT 'Order ' || i, i FROM "
                "generate_series(1, "
            + std::to_string(Orders) + ") i");
        Db.Configure(*Provided.Connection);
        Table->Open();
    }

    // Every order's quantity goes up by one, but order 100's, which goes below
    // zero; another user changes orders 10 and 200 meanwhile.
    void EditAll()
    {
        for (Table->First(); !Table->Eof(); Table->Next()) {
            Table->Edit();
            auto& quantity = Table->FieldByName("quantity");
            quantity.SetAsInteger(
                Table->FieldByName("id").AsInteger() == 100 ? -1 : quantity.AsInteger() + 1);
            Table->Post();
        }
        Db.Exec("UPDATE orders SET quantity = 0 WHERE id IN (10, 200)");
    }

    std::string Stored(const std::string& sql) { return Db.Scalar(sql).value_or(""); }

    TScratchDatabase Db { TBackend::Postgres };
    TProvidedTable Provided { "orders" };
    TClientDataSet* Table { Provided.Table };
};

TEST(PipelinedApplyPostgresTest, TellsTheHandlerOfEachFailedRecordAndSendsTheRest)
{
    TPipelinedOrders orders;
    orders.EditAll();
    std::vector<std::string> failures;
    orders.Table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError& error, TUpdateKind, TReconcileAction& action) {
              failures.push_back(std::to_string(static_cast<int>(error.OldValues()[0].Number()))
                  + ": " + error.Message());
              action = TReconcileAction::raSkip;
          };
    EXPECT_EQ(orders.Table->ApplyUpdates(-1), 3);
    EXPECT_THAT(failures,
        ElementsAre("10: Provider: changing table orders: Record changed by another user",
            HasSubstr("100: Provider: changing table orders: new row for relation \"orders\" "
                      "violates check constraint"),
            "200: Provider: changing table orders: Record changed by another user"));
    EXPECT_EQ(orders.Table->ChangeCount(), 3);
    EXPECT_EQ(orders.Stored("SELECT count(*) FROM orders WHERE quantity = id + 1"), "297");
    // Each change in a savepoint of its own, so that a failed one is undone alone.
    EXPECT_EQ(
        orders.Stored("SELECT count(DISTINCT xmin::text) FROM orders WHERE quantity = id + 1"),
        "297");
}

TEST(PipelinedApplyPostgresTest, EndsAtTheFirstFailureWithoutAHandler)
{
    TPipelinedOrders orders;
    orders.EditAll();
    EXPECT_THAT(ErrorOf([&] { orders.Table->ApplyUpdates(0); }),
        HasSubstr("Record changed by another user"));
    EXPECT_EQ(orders.Table->ChangeCount(), Orders);
    EXPECT_EQ(orders.Stored("SELECT count(*) FROM orders WHERE quantity = id + 1"), "0");
}

// Inserts, edits and deletes mixed: the keys the database gives come back,
// and without a handler no change takes a savepoint.
TEST(PipelinedApplyPostgresTest, SendsEveryKindInOrderAndReadsBackTheKeys)
{
    TPipelinedOrders orders;
    auto* table = orders.Table;
    for (table->First(); !table->Eof();) {
        const int id = table->FieldByName("id").AsInteger();
        if (id % 3 == 0) {
            table->Delete();
            continue;
        }
        table->Edit();
        table->FieldByName("product").SetAsString("Changed " + std::to_string(id));
        table->Post();
        table->Next();
    }
    for (int i = 1; i <= Orders; ++i)
        table->AppendRecord({ std::nullopt, "New " + std::to_string(i), i });
    EXPECT_EQ(table->ApplyUpdates(0), 0);
    EXPECT_EQ(table->ChangeCount(), 0);

    EXPECT_EQ(orders.Stored("SELECT count(*) FROM orders"), std::to_string(2 * Orders - 100));
    EXPECT_EQ(orders.Stored("SELECT count(*) FROM orders WHERE product = 'Changed ' || id"),
        std::to_string(Orders - 100));
    EXPECT_EQ(orders.Stored("SELECT count(DISTINCT xmin::text) FROM orders WHERE product NOT "
                            "LIKE 'Order %'"),
        "1");
    table->Last();
    EXPECT_EQ(table->FieldByName("product").AsString(), "New 300");
    EXPECT_EQ(orders.Stored(
                  "SELECT product FROM orders WHERE id = " + table->FieldByName("id").AsString()),
        "New 300");
}

// Inserts of the same columns go many rows to a statement: a failing one
// stops its statement, and the handler sees it alone; every other record
// reads back the key of its own row.
TEST(PipelinedApplyPostgresTest, InsertsManyAtOnceEachReadingBackItsOwnRow)
{
    TPipelinedOrders orders;
    auto* table = orders.Table;
    for (int i = 1; i <= Orders; ++i)
        table->AppendRecord({ std::nullopt, "New " + std::to_string(i), i == 150 ? -1 : i });
    std::vector<std::string> failures;
    table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError& error, TUpdateKind, TReconcileAction& action) {
              failures.push_back(std::string(error.NewValues()[1].Text()) + ": " + error.Message());
              action = TReconcileAction::raSkip;
          };
    EXPECT_EQ(table->ApplyUpdates(-1), 1);
    EXPECT_THAT(failures,
        ElementsAre(HasSubstr("New 150: Provider: inserting into table orders: new row for "
                              "relation \"orders\" violates check constraint")));
    EXPECT_EQ(table->ChangeCount(), 1);
    EXPECT_EQ(orders.Stored("SELECT count(*) FROM orders WHERE product LIKE 'New %'"),
        std::to_string(Orders - 1));
    int matching = 0;
    for (table->First(); !table->Eof(); table->Next()) {
        const std::string product = table->FieldByName("product").AsString();
        if (product.starts_with("New ") && product != "New 150")
            matching
                += orders.Stored("SELECT count(*) FROM orders WHERE id = "
                       + table->FieldByName("id").AsString() + " AND product = '" + product + "'")
                == "1";
    }
    EXPECT_EQ(matching, Orders - 1);
}

// More kept statements than the session's cache holds (128) in one
// pipeline: 250 inserts, each setting other columns, are 250 statements.
TEST(PipelinedApplyPostgresTest, SendsMoreShapesThanTheStatementCacheHolds)
{
    TScratchDatabase db { TBackend::Postgres };
    db.Exec("CREATE TABLE shapes (id serial PRIMARY KEY, c0 int, c1 int, c2 int, c3 int, "
            "c4 int, c5 int, c6 int, c7 int, CHECK (c7 <> 300))");
    TProvidedTable provided { "shapes" };
    db.Configure(*provided.Connection);
    TClientDataSet& table = *provided.Table;
    int asked = 0;
    table.OnReconcileError
        = [&](TClientDataSet&, EReconcileError&, TUpdateKind, TReconcileAction& action) {
              ++asked;
              action = TReconcileAction::raSkip;
          };
    table.Open();
    for (int i = 1; i <= 250; ++i) {
        table.Append();
        for (int bit = 0; bit < 8; ++bit) {
            if (i & (1 << bit))
                table.FieldByName("c" + std::to_string(bit)).SetAsInteger(i);
        }
        table.Post();
    }
    EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(table.ApplyUpdates(-1), 0); }), "");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM shapes"), "250");
    EXPECT_EQ(db.Scalar("SELECT sum(c0) FROM shapes"), "15625");
    // Again with the cache full of the inserts' statements, each in a
    // savepoint of its own, the orders with c7 set failing alone.
    for (table.First(); !table.Eof(); table.Next()) {
        table.Edit();
        for (int bit = 0; bit < 8; ++bit) {
            auto& field = table.FieldByName("c" + std::to_string(bit));
            if (!field.IsNull())
                field.SetAsInteger(300);
        }
        table.Post();
    }
    EXPECT_EQ(table.ApplyUpdates(-1), 123);
    EXPECT_EQ(asked, 123);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM shapes WHERE c0 = 300"), "64");
}

} // namespace
