// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A table over a provider: fetching, applying its change log in one
// transaction, reconciling failures, cancelling updates and refreshing.

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "../FieldValues.h"
#include "MemoryProvider.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "dbclient/ClientDataSet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <random>
#include <string>

namespace {

using testing::ElementsAre;

// Provider and table share one owner component; Open finds the provider by the name set here and
// fetches its rows.
struct TOrders {
    TOrders()
    {
        Provider->SetName("OrdersProvider");
        Table->SetName("Orders");
        Table->SetProviderName("OrdersProvider");
        Table->Open();
    }

    // The table's rows, in order.
    std::vector<TRow> Rows() const
    {
        // Walks from First to Eof, so the table is left at Eof; callers that need a record
        // afterwards must Locate it again.
        std::vector<TRow> rows;
        Table->First();
        while (!Table->Eof()) {
            TRow row;
            for (auto* field : Table->Fields())
                row.push_back(field->Value());
            rows.push_back(row);
            Table->Next();
        }
        return rows;
    }

    // Scans by the first field, the key; a fatal assertion in a void helper ends only the helper,
    // not the calling test.
    void Locate(double id)
    {
        Table->First();
        while (!Table->Eof() && Table->Fields()[0]->AsFloat() != id)
            Table->Next();
        ASSERT_FALSE(Table->Eof()) << "no record " << id;
    }

    // Each call is one Post, so it adds one entry to the change log; two calls on one key still
    // count twice.
    void SetQuantity(double id, double quantity)
    {
        Locate(id);
        Table->Edit();
        // Column 2 of a row is Quantity, the column ElsewhereSetQuantity changes in the provider.
        Table->FieldByName("Quantity").SetAsFloat(quantity);
        Table->Post();
    }

    // Another user changes the database behind the table's back.
    void ElsewhereSetQuantity(double id, double quantity) { (*Provider->Find(id))[2] = quantity; }

    // Members are built in declaration order, so Form exists before Form.get() is passed; the
    // provider and table are raw pointers given Form as owner and are never deleted here.
    std::unique_ptr<TComponent> Form { std::make_unique<TComponent>(nullptr) };
    TMemoryProvider* Provider { new TMemoryProvider(Form.get()) };
    TClientDataSet* Table { new TClientDataSet(Form.get()) };
};

std::vector<TRow> SortedByKey(std::vector<TRow> rows)
{
    // Rows are ordered by their key column, row[0], read as a number.
    std::ranges::sort(rows, {}, [](const TRow& row) { return row[0].Number(); });
    return rows;
}

// The rows the provider holds at first, as the first test checks: key, Product, Quantity.
const std::vector<TRow> Fetched { { 1, "Tea", 10.0 }, { 2, "Coffee", 20.0 }, { 3, "Cocoa", 30.0 } };

TEST(ApplyUpdatesTest, OpenFetchesThroughTheNamedProvider)
{
    TOrders t;
    EXPECT_EQ(t.Rows(), Fetched);
    EXPECT_EQ(t.Table->ChangeCount(), 0);
    EXPECT_EQ(t.Table->FieldByName("Product").DataType(), TFieldType::ftString);
}

TEST(ApplyUpdatesTest, ProviderNameMustNameAProvider)
{
    auto form = std::make_unique<TComponent>(nullptr);
    auto* table = new TClientDataSet(form.get());
    table->SetName("Orders");
    table->SetProviderName("Nowhere");
    EXPECT_EQ(ErrorOf([&] { table->Open(); }), "Orders: Provider 'Nowhere' not found");
    EXPECT_FALSE(table->Active());
    // A component named Nowhere that is not a provider still leaves the name unresolved.
    auto* notAProvider = new TClientDataSet(form.get());
    notAProvider->SetName("Nowhere");
    EXPECT_EQ(ErrorOf([&] { table->Open(); }), "Orders: Provider 'Nowhere' not found");
}

TEST(ApplyUpdatesTest, ProviderNameChangesOnlyWhileClosed)
{
    TOrders t;
    EXPECT_EQ(ErrorOf([&] { t.Table->SetProviderName("Other"); }),
        "Orders: Cannot change ProviderName of an open table");
    // The refused change leaves the old name in place.
    EXPECT_EQ(t.Table->ProviderName(), "OrdersProvider");
}

TEST(ApplyUpdatesTest, SendsEachRecordsNetChangeInTheOrderItFirstChanged)
{
    TOrders t;
    // Trace: two edits of 2, an insert of Mate, a delete of 1, and Chai appended then deleted make
    // 6 log entries, but only 3 net changes are sent.
    t.SetQuantity(2, 21);
    t.SetQuantity(2, 22);
    // A null key lets the provider give one, 101, which is then read back into the table's record.
    t.Table->AppendRecord({ std::nullopt, "Mate", 5.0 });
    t.Locate(1);
    t.Table->Delete();
    t.Table->AppendRecord({ 50, "Chai", 7.0 });
    t.Table->Last();
    t.Table->Delete();
    // Every Post and Delete is counted, including the two that cancel each other out.
    EXPECT_EQ(t.Table->ChangeCount(), 6);

    EXPECT_EQ(t.Table->ApplyUpdates(0), 0);

    // The order follows when each record first changed: 2's modify, Mate's insert, then 1's
    // delete.
    EXPECT_THAT(t.Provider->Sent,
        ElementsAre(TUpdateKind::ukModify, TUpdateKind::ukInsert, TUpdateKind::ukDelete))
        << "the inserted and deleted Chai sends nothing";
    EXPECT_EQ(t.Provider->Commits, 1);
    EXPECT_EQ(t.Table->ChangeCount(), 0);
    std::vector<TRow> database { { 2, "Coffee", 22.0 }, { 3, "Cocoa", 30.0 },
        { 101, "Mate", 5.0 } };
    EXPECT_EQ(t.Provider->Rows, database);
    EXPECT_EQ(t.Rows(), database) << "the generated key is read back into the record";
}

TEST(ApplyUpdatesTest, AppliedRecordsAreNotSentAgain)
{
    TOrders t;
    t.SetQuantity(1, 11);
    // The first apply commits record 1, so the second sends only record 3's modify; the test's
    // Sent holds one entry, as if each apply starts a fresh list.
    t.Table->ApplyUpdates(0);
    t.SetQuantity(3, 33);
    t.Table->ApplyUpdates(0);
    EXPECT_THAT(t.Provider->Sent, ElementsAre(TUpdateKind::ukModify));
    EXPECT_EQ((*t.Provider->Find(3))[2], TFieldValue(33.0));
    EXPECT_EQ(t.Table->ApplyUpdates(0), 0) << "nothing pending";
}

TEST(ApplyUpdatesTest, AFailureWithoutAHandlerRollsBackAndKeepsEveryChange)
{
    TOrders t;
    t.SetQuantity(1, 11);
    t.SetQuantity(2, 21);
    // The table's original Quantity for 2 is 20, so the database's 99 no longer matches it and the
    // update conflicts.
    t.ElsewhereSetQuantity(2, 99);
    auto database = t.Provider->Rows;
    auto rows = t.Rows();

    // With no OnReconcileError handler the conflict is raised as EUpdateConflict even though -1
    // allows any number of errors.
    EXPECT_EQ(ErrorOf<EUpdateConflict>([&] { t.Table->ApplyUpdates(-1); }),
        "Record changed by another user");

    EXPECT_EQ(t.Provider->Rollbacks, 1);
    EXPECT_EQ(t.Provider->Rows, database) << "record 1 went back with the rollback";
    EXPECT_EQ(t.Table->ChangeCount(), 2);
    EXPECT_EQ(t.Rows(), rows);
    // Putting the database back to 20 removes the conflict, and the same two log entries apply
    // without change.
    t.ElsewhereSetQuantity(2, 20);
    EXPECT_EQ(t.Table->ApplyUpdates(0), 0) << "the same changes apply once the conflict is gone";
    EXPECT_EQ(t.Provider->Rows, rows);
}

TEST(ApplyUpdatesTest, AnyOtherExceptionRollsBackToo)
{
    TOrders t;
    t.SetQuantity(1, 11);
    t.SetQuantity(2, 21);
    auto database = t.Provider->Rows;
    // Throwing from FailWhen stands for a failure that is not a database error; it reaches the
    // caller as it was thrown.
    t.Provider->FailWhen = [](const TRecordUpdate& update) -> bool {
        if (update.Current[0] == TFieldValue(2))
            throw std::bad_alloc();
        return false;
    };

    EXPECT_THROW(t.Table->ApplyUpdates(0), std::bad_alloc);

    EXPECT_EQ(t.Provider->Rollbacks, 1);
    EXPECT_EQ(t.Provider->Rows, database);
    EXPECT_EQ(t.Table->ChangeCount(), 2);
}

TEST(ApplyUpdatesTest, AFailedCommitKeepsEveryChange)
{
    TOrders t;
    t.SetQuantity(1, 11);
    // Every update goes through, but the commit fails, so no change is taken out of the log.
    t.Provider->FailCommit = true;
    EXPECT_EQ(ErrorOf([&] { t.Table->ApplyUpdates(0); }), "The server went away");
    EXPECT_EQ(t.Table->ChangeCount(), 1);
    EXPECT_EQ(t.Provider->Rows, Fetched);
}

// Record 2's edit conflicts with another user's; records 1 and 3 apply.
struct TReconcileCase : TCase {
    // What OnReconcileError sets for record 2's conflict.
    TReconcileAction Action;
    // Passed to ApplyUpdates; -1 allows any number of failures, 0 none left uncorrected, 1 one.
    int MaxErrors;
    // The count ApplyUpdates returns.
    int Failed;
    // Whether records 1 and 3 went back along with record 2's failure.
    bool RolledBack;
    TRow Record2; // as the table holds it afterwards
    TRow Database2;
    // Entries left in the change log after the apply.
    int ChangeCount;
};

class ReconcileTest : public testing::TestWithParam<TReconcileCase> { };

TEST_P(ReconcileTest, TheHandlerDecidesPerRecord)
{
    const auto& c = GetParam();
    TOrders t;
    t.SetQuantity(1, 11);
    t.SetQuantity(2, 21);
    t.SetQuantity(3, 31);
    t.ElsewhereSetQuantity(2, 99);
    int calls = 0;
    t.Table->OnReconcileError = [&](TClientDataSet& table, EReconcileError& error, TUpdateKind kind,
                                    TReconcileAction& action) {
        ++calls;
        // The handler is only called once the transaction of the round has ended, so it can look
        // at the database freely.
        EXPECT_FALSE(t.Provider->Applying) << "the handler runs with no transaction open";
        EXPECT_EQ(&table, t.Table);
        EXPECT_EQ(kind, TUpdateKind::ukModify);
        EXPECT_EQ(error.Message(), "Record changed by another user");
        // Old is what was fetched, New is the table's change, Cur is what the database holds now.
        EXPECT_EQ(error.OldValues(), (TRow { 2, "Coffee", 20.0 }));
        EXPECT_EQ(error.NewValues(), (TRow { 2, "Coffee", 21.0 }));
        EXPECT_EQ(error.CurValues(), (TRow { 2, "Coffee", 99.0 }));
        // For a correction, the database goes back to 20 so the old values match again, and the
        // corrected value 25 is what gets sent.
        if (c.Action == TReconcileAction::raCorrect) {
            // Corrected to what the other user wrote, so the change now matches it.
            t.ElsewhereSetQuantity(2, 20);
            error.SetNewValue("quantity", 25.0);
        }
        action = c.Action;
    };

    // Only the raCorrect and raMerge cases count no failure, since their retry succeeds.
    EXPECT_EQ(t.Table->ApplyUpdates(c.MaxErrors), c.Failed);

    EXPECT_EQ(calls, 1);
    // Only the case where the failure exceeds MaxErrors rolls back records 1 and 3.
    if (c.RolledBack) {
        EXPECT_EQ((*t.Provider->Find(1))[2], TFieldValue(10.0));
        EXPECT_EQ((*t.Provider->Find(3))[2], TFieldValue(30.0));
    } else {
        EXPECT_EQ((*t.Provider->Find(1))[2], TFieldValue(11.0));
        EXPECT_EQ((*t.Provider->Find(3))[2], TFieldValue(31.0));
    }
    EXPECT_EQ(*t.Provider->Find(2), c.Database2);
    EXPECT_EQ(t.Rows()[1], c.Record2);
    EXPECT_EQ(t.Table->ChangeCount(), c.ChangeCount);
}

// Skip and Abort keep 2 pending with 21; Cancel gives back 20 and Refresh takes the database's 99,
// both clearing it from the log; Correct sends 25 and Merge overwrites with 21; with MaxErrors 0 a
// skip rolls all back, leaving 3 entries, while MaxErrors 1 lets 1 and 3 commit.
INSTANTIATE_TEST_SUITE_P(Actions, ReconcileTest,
    testing::Values(TReconcileCase { "SkipKeepsItPending", TReconcileAction::raSkip, -1, 1, false,
                        { 2, "Coffee", 21.0 }, { 2, "Coffee", 99.0 }, 1 },
        TReconcileCase { "AbortKeepsItPending", TReconcileAction::raAbort, -1, 1, false,
            { 2, "Coffee", 21.0 }, { 2, "Coffee", 99.0 }, 1 },
        TReconcileCase { "CancelGivesBackTheOriginal", TReconcileAction::raCancel, -1, 1, false,
            { 2, "Coffee", 20.0 }, { 2, "Coffee", 99.0 }, 0 },
        TReconcileCase { "RefreshTakesTheDatabases", TReconcileAction::raRefresh, -1, 1, false,
            { 2, "Coffee", 99.0 }, { 2, "Coffee", 99.0 }, 0 },
        TReconcileCase { "CorrectSendsTheNewValues", TReconcileAction::raCorrect, 0, 0, false,
            { 2, "Coffee", 25.0 }, { 2, "Coffee", 25.0 }, 0 },
        TReconcileCase { "MergeOverwrites", TReconcileAction::raMerge, 0, 0, false,
            { 2, "Coffee", 21.0 }, { 2, "Coffee", 21.0 }, 0 },
        TReconcileCase { "OneFailureTooManyRollsAllBack", TReconcileAction::raSkip, 0, 1, true,
            { 2, "Coffee", 21.0 }, { 2, "Coffee", 99.0 }, 3 },
        TReconcileCase { "WithinMaxErrorsTheRestCommits", TReconcileAction::raSkip, 1, 1, false,
            { 2, "Coffee", 21.0 }, { 2, "Coffee", 99.0 }, 1 }),
    CaseName());

// An abort asks no more and sends nothing more: the records not yet decided
// stay pending, and what the database took stands.
TEST(ApplyUpdatesTest, AnAbortLeavesTheRecordsNotAskedAboutPending)
{
    TOrders t;
    t.SetQuantity(1, 11);
    t.SetQuantity(2, 21);
    t.SetQuantity(3, 31);
    // Records 1 and 3 both conflict, but the handler is asked only about the first failure.
    t.ElsewhereSetQuantity(1, 98);
    t.ElsewhereSetQuantity(3, 99);
    int calls = 0;
    t.Table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError&, TUpdateKind, TReconcileAction& action) {
              ++calls;
              action = TReconcileAction::raAbort;
          };
    // Both conflicts count as failures, though only record 1 was asked about; record 2's update
    // still stands.
    EXPECT_EQ(t.Table->ApplyUpdates(-1), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ((*t.Provider->Find(2))[2], TFieldValue(21.0));
    // Records 1 and 3 stay in the log.
    EXPECT_EQ(t.Table->ChangeCount(), 2);
}

// A round that fails more than maxErrors lets is rolled back; once the
// handler has corrected every failure, the whole apply goes again, in a
// transaction of its own.
TEST(ApplyUpdatesTest, ACorrectionAfterARollbackSendsTheWholeApplyAgain)
{
    TOrders t;
    t.SetQuantity(1, 11);
    t.SetQuantity(2, 21);
    // With MaxErrors 0 the conflict on 2 rolls the first round back, record 1's change with it.
    t.ElsewhereSetQuantity(2, 99);
    t.Table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError& error, TUpdateKind, TReconcileAction& action) {
              // The handler puts the database back to 20 so the retry's old values match, and
              // corrects the new value to 22.
              t.ElsewhereSetQuantity(2, 20);
              error.SetNewValue("Quantity", 22.0);
              action = TReconcileAction::raCorrect;
          };
    EXPECT_EQ(t.Table->ApplyUpdates(0), 0);
    // One rolled back round and one committed retry, which sends record 1 again along with the
    // corrected 2.
    EXPECT_EQ(t.Provider->Rollbacks, 1);
    EXPECT_EQ(t.Provider->Commits, 1);
    EXPECT_EQ(t.Provider->Rows,
        (std::vector<TRow> { { 1, "Tea", 11.0 }, { 2, "Coffee", 22.0 }, { 3, "Cocoa", 30.0 } }));
    EXPECT_EQ(t.Table->ChangeCount(), 0);
}

// A handler that raises ends the apply, but what an earlier round committed
// has left the change log, so that a later apply does not send it twice.
TEST(ApplyUpdatesTest, AHandlerThatRaisesKeepsWhatWasCommitted)
{
    TOrders t;
    t.SetQuantity(1, 11);
    t.SetQuantity(2, 21);
    t.ElsewhereSetQuantity(2, 99);
    // With -1, the round holding record 1's update commits before the handler is asked about
    // record 2 and raises.
    t.Table->OnReconcileError = [](TClientDataSet&, EReconcileError&, TUpdateKind,
                                    TReconcileAction&) { throw EDatabaseError("Not now"); };
    EXPECT_EQ(ErrorOf([&] { t.Table->ApplyUpdates(-1); }), "Not now");
    EXPECT_EQ((*t.Provider->Find(1))[2], TFieldValue(11.0));
    // Record 1 left the log with its commit; only record 2 stays.
    EXPECT_EQ(t.Table->ChangeCount(), 1) << "only the record asked about is pending";
}

// After an apply that leaves a record pending, the change log keeps that
// record's original alone, whatever came before and after it.
TEST(ApplyUpdatesTest, ARecordLeftPendingKeepsItsOriginalThroughLaterChanges)
{
    TOrders t;
    t.SetQuantity(1, 11);
    t.SetQuantity(2, 21);
    // Appending 4 and deleting it again nets nothing, so that pair is cleared from the log by the
    // apply.
    t.Table->AppendRecord({ 4, "Mate", 40.0 });
    t.Table->Delete();
    t.SetQuantity(3, 31);
    t.ElsewhereSetQuantity(2, 99);
    t.Table->OnReconcileError
        = [](TClientDataSet&, EReconcileError&, TUpdateKind, TReconcileAction& action) {
              action = TReconcileAction::raSkip;
          };
    // Record 2 is skipped; 1 and 3 commit with 11 and 31.
    EXPECT_EQ(t.Table->ApplyUpdates(-1), 1);
    EXPECT_EQ(t.Table->ChangeCount(), 1) << "the record inserted and deleted again is done";

    t.SetQuantity(1, 12);
    t.Locate(3);
    t.Table->Delete();
    t.Table->AppendRecord({ 5, "Chai", 50.0 });
    // The pending modify of 2 plus the modify of 1, the delete of 3 and the insert of 5.
    EXPECT_EQ(t.Table->ChangeCount(), 4);
    // Cancel goes back to what the last apply left: 11 and 31 as committed, and 2's fetched 20
    // rather than its pending 21.
    t.Table->CancelUpdates();
    EXPECT_EQ(SortedByKey(t.Rows()),
        (std::vector<TRow> { { 1, "Tea", 11.0 }, { 2, "Coffee", 20.0 }, { 3, "Cocoa", 31.0 } }));
}

TEST(ApplyUpdatesTest, AHandlerThatKeepsCorrectingIntoFailuresEnds)
{
    TOrders t;
    t.SetQuantity(1, 11);
    // Every update fails, however it was corrected.
    t.Provider->FailWhen = [](const TRecordUpdate&) { return true; };
    t.Table->OnReconcileError
        = [](TClientDataSet&, EReconcileError&, TUpdateKind, TReconcileAction& action) {
              action = TReconcileAction::raCorrect;
          };
    // The apply gives up and counts the failure instead of retrying the correction for ever.
    EXPECT_EQ(t.Table->ApplyUpdates(-1), 1);
    EXPECT_EQ(t.Table->ChangeCount(), 1);
}

TEST(ApplyUpdatesTest, AFailedInsertOrDeleteIsReconciledToo)
{
    TOrders t;
    // Key 1 is already in the provider, so this insert is refused.
    t.Table->AppendRecord({ 1, "Tea again", 1.0 });
    t.Locate(3);
    t.Table->Delete();
    // Cocoa, key 3, is the provider's last row; removing it makes the table's delete fail.
    t.Provider->Rows.pop_back(); // someone else deleted Cocoa already
    std::vector<TUpdateKind> kinds;
    t.Table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError& error, TUpdateKind kind, TReconcileAction& action) {
              kinds.push_back(kind);
              if (kind == TUpdateKind::ukDelete) {
                  // A record that is gone has no current values, and CurValuesKnown says the read
                  // succeeded and found nothing.
                  EXPECT_FALSE(error.CurValues());
                  EXPECT_TRUE(error.CurValuesKnown());
              }
              action = TReconcileAction::raCancel;
          };
    EXPECT_EQ(t.Table->ApplyUpdates(-1), 2);
    EXPECT_THAT(kinds, ElementsAre(TUpdateKind::ukInsert, TUpdateKind::ukDelete));
    // Cancelling drops the refused insert and brings back the deleted Cocoa in its place.
    EXPECT_EQ(t.Rows(), Fetched) << "the insert is gone and the deleted record is back";
    EXPECT_EQ(t.Table->ChangeCount(), 0);
}

// A new record the database refused was never there: taking the database's
// record keeps it pending rather than dropping what the user typed.
TEST(ApplyUpdatesTest, ARefreshOfARefusedInsertKeepsIt)
{
    TOrders t;
    t.Table->AppendRecord({ 4, "Mate", 40.0 });
    // The provider refuses every insert; that is a failure, not a conflict with another user.
    t.Provider->FailWhen
        = [](const TRecordUpdate& update) { return update.Kind == TUpdateKind::ukInsert; };
    t.Table->OnReconcileError
        = [](TClientDataSet&, EReconcileError& error, TUpdateKind, TReconcileAction& action) {
              EXPECT_FALSE(error.IsConflict());
              action = TReconcileAction::raRefresh;
          };
    // There is no database record to take, so the refresh leaves the insert pending with what was
    // typed.
    EXPECT_EQ(t.Table->ApplyUpdates(-1), 1);
    EXPECT_EQ(t.Table->ChangeCount(), 1);
    EXPECT_EQ(t.Rows().back(), (TRow { 4, "Mate", 40.0 }));
}

// Failing to read the database's record is no sign that it has gone: the
// handler hears why, and a refresh has nothing to take, so the change stays.
TEST(ApplyUpdatesTest, ARecordThatCannotBeReadIsNotTakenForGone)
{
    TOrders t;
    t.SetQuantity(2, 21);
    t.ElsewhereSetQuantity(2, 99);
    // Reading the current database record now fails, so the handler cannot be given it.
    t.Provider->FailCurrentRow = true;
    int calls = 0;
    t.Table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError& error, TUpdateKind, TReconcileAction& action) {
              ++calls;
              EXPECT_EQ(error.Message(),
                  "Record changed by another user; its record in the database could not be "
                  "read: The row holds what no field can");
              EXPECT_FALSE(error.CurValues());
              // Unlike a record that is gone, CurValuesKnown is false here, since the read did not
              // succeed.
              EXPECT_FALSE(error.CurValuesKnown());
              action = TReconcileAction::raRefresh;
          };
    EXPECT_EQ(t.Table->ApplyUpdates(-1), 1);
    EXPECT_EQ(calls, 1);
    // The refresh took nothing, so record 2 keeps the table's 21.
    EXPECT_EQ(t.Rows(),
        (std::vector<TRow> { { 1, "Tea", 10.0 }, { 2, "Coffee", 21.0 }, { 3, "Cocoa", 30.0 } }));
    EXPECT_EQ(t.Table->ChangeCount(), 1);
    t.Provider->FailCurrentRow = false;
    // With reading restored and the database back at 20, the kept change applies.
    t.ElsewhereSetQuantity(2, 20);
    EXPECT_EQ(t.Table->ApplyUpdates(0), 0) << "the change is still there to send";
    EXPECT_EQ(t.Provider->Find(2)->at(2), TFieldValue(21.0));
}

TEST(ApplyUpdatesTest, CancelUpdatesGivesBackEveryRowWhereItStood)
{
    TOrders t;
    t.SetQuantity(2, 21);
    t.Locate(1);
    t.Table->Delete();
    // Only Product is set, so the new record's key and Quantity stay null.
    t.Table->Insert();
    t.Table->FieldByName("Product").SetAsString("Mate");
    t.Table->Post();
    t.SetQuantity(3, 31);
    t.Locate(3);
    t.Table->Delete();
    t.Table->AppendRecord({ 7, "Chai", 7.0 });

    t.Table->CancelUpdates();

    // Inserted records go, deleted ones come back, and edits are undone, all in the fetched order.
    EXPECT_EQ(t.Rows(), Fetched);
    EXPECT_EQ(t.Table->ChangeCount(), 0);
    // Cancelling sends nothing to the provider.
    EXPECT_EQ(t.Provider->Sent.size(), 0u);
}

TEST(ApplyUpdatesTest, CancelUpdatesWorksOnATableWithoutProvider)
{
    // Without a provider, CreateDataSet builds an empty table from the field definitions.
    auto table = std::make_unique<TClientDataSet>(nullptr);
    table->SetFieldDefs({ { "Numberic", TFieldType::ftFloat } });
    table->CreateDataSet();
    table->AppendRecord({ 1.1 });
    table->AppendRecord({ 2.2 });
    table->CancelUpdates();
    // Both appends are undone, so the table is empty.
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->ChangeCount(), 0);
    // The comma runs AppendRecord first, so a change is pending when ApplyUpdates finds no
    // provider.
    EXPECT_EQ(ErrorOf([&] { table->AppendRecord({ 3.3 }), table->ApplyUpdates(0); }),
        "Missing data provider or data packet");
}

TEST(ApplyUpdatesTest, CancelUpdatesDropsAnEditInProgress)
{
    TOrders t;
    t.SetQuantity(1, 11);
    t.Table->Edit();
    t.Table->FieldByName("Quantity").SetAsFloat(12);
    // The edit to 12 is dropped and the table leaves Edit, along with the posted 11.
    t.Table->CancelUpdates();
    EXPECT_EQ(t.Table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t.Rows(), Fetched);
}

TEST(ApplyUpdatesTest, ApplyPostsAnEditInProgressFirst)
{
    TOrders t;
    t.Locate(1);
    t.Table->Edit();
    t.Table->FieldByName("Quantity").SetAsFloat(12);
    // The unposted 12 is posted and sent in the same apply.
    EXPECT_EQ(t.Table->ApplyUpdates(0), 0);
    EXPECT_EQ((*t.Provider->Find(1))[2], TFieldValue(12.0));
}

TEST(ApplyUpdatesTest, RefreshRefusesWhileChangesArePending)
{
    TOrders t;
    t.SetQuantity(1, 11);
    EXPECT_EQ(
        ErrorOf([&] { t.Table->Refresh(); }), "Orders: Must apply updates before refreshing data");
    // The refused refresh did not fetch; the one fetch is Open's.
    EXPECT_EQ(t.Provider->Fetches, 1);
}

TEST(ApplyUpdatesTest, RefreshFetchesAgainAndKeepsTheCurrentRecordByItsKey)
{
    TOrders t;
    t.Locate(2);
    // A row keyed 0 in front pushes key 2 from RecNo 2 to 3.
    t.Provider->Rows.insert(t.Provider->Rows.begin(), { 0, "Rooibos", 1.0 });
    t.ElsewhereSetQuantity(2, 25);
    t.Table->Refresh();
    EXPECT_EQ(t.Table->RecNo(), 3);
    EXPECT_EQ(t.Table->FieldByName("Quantity").AsFloat(), 25);
    EXPECT_EQ(t.Table->RecordCount(), 4);

    // After the first refresh the rows are keys 0, 1, 2, 3, so index 2 is key 2.
    t.Provider->Rows.erase(t.Provider->Rows.begin() + 2); // record 2 goes
    t.Table->Refresh();
    // With key 2 gone the table stays at RecNo 3, now key 3, and has 3 records.
    EXPECT_EQ(t.Table->RecNo(), 3) << "the same place, when its record has gone";
    EXPECT_EQ(t.Table->RecordCount(), 3);
}

TEST(ApplyUpdatesTest, AFailedFetchLeavesTheTableClosedOrAsItWas)
{
    TOrders t;
    // An extra column in every row no longer matches the table's fields.
    t.Provider->Columns.push_back({ "Extra", TFieldType::ftFloat });
    for (auto& row : t.Provider->Rows)
        row.push_back(1.0);
    EXPECT_EQ(ErrorOf([&] { t.Table->Refresh(); }),
        "Orders: The table's columns changed; close it and open it again");
    // The refused refresh leaves the table's rows as they were.
    EXPECT_EQ(t.Rows(), Fetched);
}

} // namespace

namespace {

// Random edits, inserts and deletes, then an apply or a cancel: what the
// database holds after an apply, or the table after a cancel, is checked by
// key against what the changes make of the fetched rows.
class ApplyUpdatesModelTest : public testing::TestWithParam<int> { };

TEST_P(ApplyUpdatesModelTest, ApplyAndCancelSendAndGiveBackWhatChanged)
{
    // Each seed gives its own run of 60 steps, repeatable from the seed alone.
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    TOrders t;
    for (int id = 4; id <= 30; ++id)
        t.Provider->Rows.push_back({ id, "Item " + std::to_string(id), double(id) });
    // Reopening fetches the 27 added rows, keys 4 to 30, along with the first three.
    t.Table->Close();
    t.Table->Open();
    auto fetched = t.Rows();
    std::vector<TRow> expected = fetched;
    // New keys start at 1001, so they never collide with fetched keys 1 to 30.
    double nextKey = 1000;
    for (int step = 0; step < 60; ++step) {
        int count = t.Table->RecordCount();
        int choice = static_cast<int>(random() % 3);
        // An empty table can only take an insert.
        if (count == 0)
            choice = 0;
        if (choice == 0) {
            double key = ++nextKey;
            TRow row { key, "New " + std::to_string(step), double(step) };
            // MoveBy gets a value from -count to -1, so the cursor moves back by 1 to count
            // records from wherever the last step left it.
            if (count > 0)
                t.Table->MoveBy(static_cast<int>(random() % static_cast<unsigned>(count)) - count);
            t.Table->Insert();
            for (std::size_t i = 0; i < row.size(); ++i)
                t.Table->Fields()[i]->SetValue(row[i]);
            t.Table->Post();
            // Since the checks compare rows sorted by key, where the insert lands does not matter
            // to them.
            expected.push_back(row);
            continue;
        }
        t.Table->First();
        // From First, MoveBy of 0 to count-1 lands on a random existing record.
        t.Table->MoveBy(static_cast<int>(random() % static_cast<unsigned>(count)));
        TFieldValue key = t.Table->Fields()[0]->Value();
        auto at = std::ranges::find_if(expected, [&](const TRow& row) { return row[0] == key; });
        ASSERT_NE(at, expected.end());
        if (choice == 1) {
            t.Table->Edit();
            t.Table->FieldByName("Quantity").SetAsFloat(step * 100.0);
            // The model takes the same new Quantity for that key.
            t.Table->Post();
            (*at)[2] = step * 100.0;
        } else {
            t.Table->Delete();
            expected.erase(at);
        }
    }
    // Before any apply or cancel, the table must already match the model.
    ASSERT_EQ(SortedByKey(t.Rows()), SortedByKey(expected));

    // Even seeds cancel and odd seeds apply, so each path runs for half of the 20 seeds.
    if (GetParam() % 2 == 0) {
        t.Table->CancelUpdates();
        EXPECT_EQ(SortedByKey(t.Rows()), SortedByKey(fetched));
        // A cancel sends nothing, so the provider keeps exactly its fetched rows.
        EXPECT_EQ(t.Provider->Rows.size(), fetched.size());
    } else {
        EXPECT_EQ(t.Table->ApplyUpdates(0), 0);
        EXPECT_EQ(SortedByKey(t.Provider->Rows), SortedByKey(expected));
        EXPECT_EQ(SortedByKey(t.Rows()), SortedByKey(expected));
    }
    EXPECT_EQ(t.Table->ChangeCount(), 0);
}

// Seeds 1 to 20; Range excludes its end.
INSTANTIATE_TEST_SUITE_P(Seeds, ApplyUpdatesModelTest, testing::Range(1, 21));

} // namespace
