// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A record whose row in PostgreSQL an apply cannot read back is no record
// that has gone.

#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"

#include <gtest/gtest.h>

namespace {

// Another user changed the order and wrote a number that no field kind holds
// exactly, so that its row cannot be read: a refresh keeps the record and
// its change.
TEST(PostgresUnreadableRecordTest, TheHandlerHearsWhyAndARefreshKeepsTheChange)
{
    TScratchDatabase db(TBackend::Postgres);
    db.Exec("CREATE TABLE orders (id integer PRIMARY KEY, product text, serial bigint)");
    db.Exec("INSERT INTO orders VALUES (1, 'Tea', 1)");
    TProvidedTable orders("orders");
    db.Configure(*orders.Connection);
    auto* table = orders.Table;
    table->SetName("Orders");
    table->Open();
    table->Edit();
    table->FieldByName("product").SetAsString("Coffee");
    table->Post();
    db.Exec("UPDATE orders SET product = 'Cocoa', serial = 9007199254740993");
    int calls = 0;
    table->OnReconcileError = [&](TClientDataSet&, EReconcileError& error, TUpdateKind,
                                  TReconcileAction& action) {
        ++calls;
        EXPECT_EQ(error.Message(),
            "Provider: changing table orders: Record changed by another user; its record in the "
            "database could not be read: "
            "Provider: Field 'serial' holds 9007199254740993, beyond the -9007199254740992 to "
            "9007199254740992 that a field keeps exactly");
        EXPECT_FALSE(error.CurValues());
        EXPECT_FALSE(error.CurValuesKnown());
        action = TReconcileAction::raRefresh;
    };
    EXPECT_EQ(table->ApplyUpdates(-1), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->FieldByName("product").AsString(), "Coffee");
    EXPECT_EQ(table->ChangeCount(), 1);
    EXPECT_EQ(db.Scalar("SELECT product FROM orders"), "Cocoa");
}

} // namespace
