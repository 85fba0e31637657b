// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// What the provider says of its rows reaches the table: a column that needs
// a value makes a required field, and rows that take no changes a table
// that refuses every change with the provider's reason.

#include "../ErrorOf.h"
#include "MemoryProvider.h"

#include "db/Field.h"
#include "dbclient/ClientDataSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr const char* Reason = "Cannot modify table Orders: it has no primary key";

// Form is declared first, so it exists when the provider and the table are built with its address;
// the table reaches the provider through the names set below.
struct TProvidedOrders {
    TProvidedOrders()
    {
        Provider->SetName("OrdersProvider");
        Table->SetName("Orders");
        Table->SetProviderName("OrdersProvider");
    }

    TComponent Form { nullptr };
    TMemoryProvider* Provider { new TMemoryProvider(&Form) };
    TClientDataSet* Table { new TClientDataSet(&Form) };
};

} // namespace

TEST(ReadOnlyTableTest, AProvidersRequiredColumnRefusesAPostWithoutAValue)
{
    TProvidedOrders t;
    // Columns[1] is Product; the table's field must take its required mark from the provider when
    // Open fetches.
    t.Provider->Columns[1].Required = true;
    t.Table->Open();
    EXPECT_TRUE(t.Table->FieldByName("Product").Required());
    t.Table->Append();
    t.Table->FieldByName("Quantity").SetAsFloat(1);
    // Only Quantity was set, so Post fails on Product, leaves the record in insert state and
    // counts no change.
    EXPECT_EQ(ErrorOf([&] { t.Table->Post(); }), "Field 'Product' must have a value");
    EXPECT_EQ(t.Table->State(), TDataSetState::dsInsert);
    EXPECT_EQ(t.Table->ChangeCount(), 0);
}

TEST(ReadOnlyTableTest, EveryChangeIsRefusedWithTheProvidersReason)
{
    TProvidedOrders t;
    t.Provider->ReadOnly = Reason;
    t.Table->Open();
    EXPECT_FALSE(t.Table->CanModify());
    EXPECT_EQ(t.Table->ReadOnlyReason(), Reason);
    EXPECT_FALSE(t.Table->FieldByName("Product").CanModify());
    // The table's message puts its own name and a colon before the provider's reason.
    const std::string refused = std::string("Orders: ") + Reason;
    struct TChange {
        const char* Name;
        std::function<void(TClientDataSet&)> Make;
    };
    // All changes run against one table; the checks after each show that a refusal leaves browse
    // state, three rows and no change behind for the next one.
    const TChange changes[] = {
        { "Insert", [](TClientDataSet& d) { d.Insert(); } },
        { "Append", [](TClientDataSet& d) { d.Append(); } },
        { "Edit", [](TClientDataSet& d) { d.Edit(); } },
        { "Delete", [](TClientDataSet& d) { d.Delete(); } },
        { "AppendRecord",
            [](TClientDataSet& d) {
                d.AppendRecord({ 4, "Milk", 1.0 });
            } },
    };
    for (const auto& change : changes) {
        EXPECT_EQ(ErrorOf([&] { change.Make(*t.Table); }), refused) << change.Name;
        EXPECT_EQ(t.Table->State(), TDataSetState::dsBrowse) << change.Name;
        EXPECT_EQ(t.Table->RecordCount(), 3) << change.Name;
        EXPECT_EQ(t.Table->ChangeCount(), 0) << change.Name;
    }
}

TEST(ReadOnlyTableTest, AnEmptyReadOnlyTableRefusesTheInsertThatEditMakes)
{
    TProvidedOrders t;
    // With no rows, Edit turns into an insert, which the read-only table must refuse with the same
    // message.
    t.Provider->Rows.clear();
    t.Provider->ReadOnly = Reason;
    t.Table->Open();
    EXPECT_EQ(ErrorOf([&] { t.Table->Edit(); }), std::string("Orders: ") + Reason);
    EXPECT_EQ(t.Table->State(), TDataSetState::dsBrowse);
}

// Rights can change while the program runs: each fetch asks again.
TEST(ReadOnlyTableTest, EachFetchAsksAgain)
{
    TProvidedOrders t;
    t.Provider->ReadOnly = Reason;
    t.Table->Open();
    EXPECT_FALSE(t.Table->CanModify());
    t.Provider->ReadOnly.clear();
    // Refresh fetches again, and with the reason cleared the table now takes changes.
    t.Table->Refresh();
    EXPECT_TRUE(t.Table->CanModify());
    t.Table->Edit();
    // Edit then Cancel shows an edit is allowed now, without leaving a change behind.
    t.Table->Cancel();
    t.Provider->ReadOnly = Reason;
    t.Table->Close();
    // Close and Open fetch again, picking up the reason that was set back just before.
    t.Table->Open();
    EXPECT_FALSE(t.Table->CanModify());
}

TEST(ReadOnlyTableTest, ATableFromAPacketTakesChanges)
{
    TProvidedOrders t;
    t.Provider->ReadOnly = Reason;
    t.Table->Open();
    t.Table->Close();
    // Without a provider name, the table that CreateDataSet builds from field defs no longer
    // carries the provider's reason.
    t.Table->SetProviderName("");
    t.Table->SetFieldDefs(t.Provider->Columns);
    t.Table->CreateDataSet();
    EXPECT_TRUE(t.Table->CanModify());
    EXPECT_EQ(t.Table->ReadOnlyReason(), "");
}
