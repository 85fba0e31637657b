// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A table's run of inserts goes to SQLite many at once: what the file holds
// afterwards, and what the table shows, are what sending them one by one
// leaves, whatever one of them makes of the run.

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "../FieldValues.h"
#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"
#include "rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using TRow = std::vector<TFieldValue>;

// Values are set by position, so row must follow the table's field order; a shorter row leaves the
// remaining fields unset. Post only records a pending change.
void Append(TClientDataSet& table, const TRow& row)
{
    table.Append();
    for (std::size_t i = 0; i < row.size(); ++i)
        table.Fields()[i]->SetValue(row[i]);
    table.Post();
}

// Walks from First to Eof, leaving the cursor at the end; each row holds one value per field.
std::vector<TRow> TableRows(TClientDataSet& table)
{
    std::vector<TRow> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        TRow& row = rows.emplace_back();
        for (auto* field : table.Fields())
            row.push_back(field->Value());
    }
    return rows;
}

// Records that break a run where each is: another set of columns given, a
// value the row holds otherwise than sent, a key the database makes.
TEST(InsertsAtOnceTest, LeaveEachRecordAsTheDatabaseHoldsIt)
{
    TScratchDatabase db(TBackend::Sqlite);
    db.Exec("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Code VARCHAR(20), Price REAL, "
            "Made TIMESTAMP, Note TEXT DEFAULT 'none')");
    TProvidedTable items("Items");
    db.Configure(*items.Connection);
    items.Table->Open();
    const double noon = ComposeDateTime(EncodeDate(2024, 5, 6), EncodeTime(12, 0, 0, 0));
    // The multiples 37, 41, 43, 47 and 53 each break the run in their own way; since any two of
    // them multiply past 300, no record gets more than one.
    for (int i = 1; i <= 300; ++i) {
        TRow row { i, "Code " + std::to_string(i), i * 0.25, noon + i, "note" };
        // A null Note leaves the column unsent, so the row takes its DEFAULT 'none', checked for
        // id 37 below.
        if (i % 37 == 0)
            row[4] = std::nullopt;
        if (i % 41 == 0)
            row[2] = -0.0;
        if (i % 43 == 0)
            row[2] = std::numeric_limits<double>::quiet_NaN();
        // 0.4 / 86'400'000 of a day is 0.4 ms past noon, a time the row may hold otherwise than
        // sent.
        if (i % 47 == 0)
            row[3] = noon + 0.4 / 86'400'000.0;
        // Without an Id the database makes the key.
        if (i % 53 == 0)
            row[0] = std::nullopt;
        Append(*items.Table, row);
    }
    ASSERT_EQ(items.Table->ApplyUpdates(0), 0);

    std::vector<TRow> stored;
    // Reads straight from the provider, past the table, to get what the database holds.
    items.Provider->Fetch(
        [&](std::span<const TFieldValue> row) { stored.emplace_back(row.begin(), row.end()); });
    const std::vector<TRow> shown = TableRows(*items.Table);
    ASSERT_EQ(shown.size(), stored.size());
    // Rows are compared by position, so the table and the provider must list them in the same
    // order.
    for (std::size_t row = 0; row < shown.size(); ++row) {
        for (std::size_t column = 0; column < shown[row].size(); ++column)
            ASSERT_TRUE(SameValue(shown[row][column], stored[row][column]))
                << "row " << row << ", column " << column << ": the table shows "
                << Show(shown[row][column]) << ", the database holds " << Show(stored[row][column]);
    }
    EXPECT_EQ(db.Scalar("SELECT Note FROM Items WHERE Id = 37"), "none");
    // No pending change is left; every insert was applied.
    EXPECT_EQ(items.Table->ChangeCount(), 0);
}

struct TBadInsertCase : TCase {
    std::string Create;
    // The 70th of 100 new orders, which the table refuses.
    TRow Bad;
    bool Handled;
    // What the apply raises, or the handler is told.
    std::string Error;
    // How many orders the file holds afterwards, and how many changes stay.
    int Stored;
    int ChangesLeft;
};

class BadInsertTest : public testing::TestWithParam<TBadInsertCase> { };

TEST_P(BadInsertTest, FailsAloneOrUndoesTheApply)
{
    const TBadInsertCase& c = GetParam();
    TScratchDatabase db(TBackend::Sqlite);
    db.Exec(c.Create);
    db.Exec("INSERT INTO Orders VALUES (1, 'Tea', 1)");
    TProvidedTable orders("Orders");
    db.Configure(*orders.Connection);
    orders.Table->Open();
    for (int i = 2; i <= 101; ++i)
        Append(*orders.Table, i == 71 ? c.Bad : TRow { i, "Item " + std::to_string(i), i });
    std::vector<TRow> told;
    std::string toldError;
    if (c.Handled)
        orders.Table->OnReconcileError
            = [&](TClientDataSet&, EReconcileError& error, TUpdateKind, TReconcileAction& action) {
                  told.push_back(error.NewValues());
                  toldError = error.Message();
                  action = TReconcileAction::raSkip;
              };

    int failed = 0;
    const std::string raised = ErrorOf([&] { failed = orders.Table->ApplyUpdates(-1); });

    // A handler that is asked skips the bad order, so the apply reports one failure; an error
    // raised despite a handler, as when the transaction ends, goes to the else branch.
    if (c.Handled && raised.empty()) {
        EXPECT_EQ(failed, 1);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], c.Bad);
        EXPECT_EQ(toldError, c.Error);
    } else {
        EXPECT_EQ(raised, c.Error);
    }
    // 100 is the existing order plus the 99 good ones; 1 means only the existing order remains.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Orders"), std::to_string(c.Stored));
    // Item 70, the good order just before the bad one, is in the file exactly when the good orders
    // were kept.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Orders WHERE Product = 'Item 70'"),
        c.Stored > 1 ? "1" : "0");
    // The table shows all 101 records whether or not they reached the file.
    EXPECT_EQ(orders.Table->RecordCount(), 101);
    EXPECT_EQ(orders.Table->ChangeCount(), c.ChangesLeft);
}

// ID, the UNIQUE Product and the CHECK on Count give each bad case its own constraint to fail: ID
// 1 and "Tea" collide with the existing order, and -1 fails the check.
const std::string Orders
    = "CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Product VARCHAR(40) UNIQUE, Count INTEGER "
      "CHECK (Count >= 0))";

INSTANTIATE_TEST_SUITE_P(Cases, BadInsertTest,
    testing::Values(
        TBadInsertCase { { "ADuplicateKey" }, Orders, { 1, "Item 71", 71 }, true,
            "Provider: inserting into table Orders: UNIQUE constraint failed: Orders.ID", 100, 1 },
        TBadInsertCase { { "ADuplicateText" }, Orders, { 71, "Tea", 71 }, true,
            "Provider: inserting into table Orders: UNIQUE constraint failed: Orders.Product", 100,
            1 },
        TBadInsertCase { { "AFailedCheck" }, Orders, { 71, "Item 71", -1 }, true,
            "Provider: inserting into table Orders: CHECK constraint failed: Count >= 0", 100, 1 },
        TBadInsertCase { { "UnhandledUndoesEveryInsert" }, Orders, { 1, "Item 71", 71 }, false,
            "Provider: inserting into table Orders: UNIQUE constraint failed: Orders.ID", 1, 100 },
        TBadInsertCase { { "OneThatEndsTheTransaction" },
            "CREATE TABLE Orders (ID INTEGER PRIMARY KEY ON CONFLICT ROLLBACK, Product "
            "VARCHAR(40), Count INTEGER)",
            { 1, "Item 71", 71 }, true,
            "Provider: inserting into table Orders: UNIQUE constraint failed: Orders.ID; "
            "every change of the apply is undone",
            1, 100 }),
    CaseName());

} // namespace
