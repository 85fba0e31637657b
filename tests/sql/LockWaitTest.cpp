// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Another user holds a lock that a fetch or an apply needs: the statement
// waits LockTimeout and fails saying so, or Cancel stops it from another
// thread; either way the table keeps what it had and every change pending.

#include "../ErrorOf.h"
#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"
#include "rtl/WaitHook.h"

#include <QSqlQuery>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using testing::HasSubstr;

namespace {

constexpr const char* Cancelled = "cancelled before it finished";
// Long enough that only a cancel ends the wait.
constexpr int Endless = 120000;

// Calls Cancel on the connection every few milliseconds from a thread of
// its own, from its construction to its end; a cancel between statements does
// nothing, so one lands on the statement once it waits, however long that takes.
class TCanceller {
public:
    explicit TCanceller(TSqlConnection& connection)
        : m_thread([this, &connection] {
            while (!m_done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                connection.Cancel();
            }
        })
    {
    }
    ~TCanceller()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done { false };
    std::thread m_thread;
};

class LockWaitTest : public testing::TestWithParam<TBackend> {
protected:
    void SetUp() override
    {
        Db.Exec("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Product VARCHAR(40))");
        Db.Exec("INSERT INTO Orders VALUES (1, 'Tea'), (2, 'Cocoa')");
        Db.Configure(*Orders.Connection);
        Orders.Connection->SetName("SqlConnection");
    }

    TClientDataSet& Table() { return *Orders.Table; }
    std::string Shown() const { return Db.Pick("Orders", "orders"); }

    void GoTo(int id)
    {
        for (Table().First(); Table().FieldByName("ID").AsInteger() != id;)
            Table().Next();
    }

    // Changes order 2, then order 1, so that the locked one comes second.
    void ChangeBoth()
    {
        Table().Open();
        for (int id : { 2, 1 }) {
            GoTo(id);
            Table().Edit();
            Table().FieldByName("Product").SetAsString("Coffee " + std::to_string(id));
            Table().Post();
        }
    }

    // Order 1 locked as another user's edit does: PostgreSQL locks its row;
    // SQLite, which has no row locks, the whole file for writing.
    void LockOrder1()
    {
        ASSERT_TRUE(Db.Other().transaction());
        QSqlQuery hold(Db.Other());
        ASSERT_TRUE(hold.exec(
            QString::fromStdString(Db.Pick("UPDATE Orders SET Product = Product WHERE ID = 1",
                "SELECT * FROM Orders WHERE ID = 1 FOR UPDATE"))));
    }
    // The whole table locked, readers kept out too.
    void LockTable()
    {
        if (Db.Backend() == TBackend::Sqlite) {
            QSqlQuery hold(Db.Other());
            ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE"));
            return;
        }
        ASSERT_TRUE(Db.Other().transaction());
        QSqlQuery hold(Db.Other());
        ASSERT_TRUE(hold.exec("LOCK TABLE Orders IN ACCESS EXCLUSIVE MODE"));
    }
    void Release() { Db.Other().rollback(); }

    // The changes are still pending, nothing of them reached the file, and
    // with the lock gone they apply.
    void ExpectChangesPendingAndApplicable()
    {
        EXPECT_EQ(Table().ChangeCount(), 2);
        EXPECT_EQ(Db.Scalar("SELECT Product FROM Orders WHERE ID = 2"), "Cocoa");
        GoTo(2);
        EXPECT_EQ(Table().FieldByName("Product").AsString(), "Coffee 2");
        Release();
        EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(Table().ApplyUpdates(-1), 0); }), "");
        EXPECT_EQ(Db.Scalar("SELECT Product FROM Orders WHERE ID = 1"), "Coffee 1");
        EXPECT_EQ(Db.Scalar("SELECT Product FROM Orders WHERE ID = 2"), "Coffee 2");
    }

    TScratchDatabase Db { GetParam() };
    TProvidedTable Orders { "Orders" };
};

std::string LockHeld(const std::string& locked)
{
    return "another user holds a lock on the " + locked + "; try again when they have saved";
}

TEST_P(LockWaitTest, AnApplyThatWaitsTooLongFailsAndKeepsEveryChange)
{
    Orders.Connection->SetLockTimeout(300);
    ChangeBoth();
    LockOrder1();
    // SQLite's apply takes the file's write lock as it begins.
    EXPECT_EQ(ErrorOf([&] { Table().ApplyUpdates(-1); }),
        Db.Pick("Provider: starting an apply to table Orders: " + LockHeld("table"),
            "Provider: changing table orders: " + LockHeld("record")
                + "; every change of the apply is undone"));
    ExpectChangesPendingAndApplicable();
}

// A reconcile handler cannot mend a lock: the apply ends without asking it.
TEST_P(LockWaitTest, ALockWaitedForTooLongEndsTheApplyOfAHandlerToo)
{
    Orders.Connection->SetLockTimeout(300);
    int asked = 0;
    Table().OnReconcileError
        = [&](TClientDataSet&, EReconcileError&, TUpdateKind, TReconcileAction& action) {
              ++asked;
              action = TReconcileAction::raSkip;
          };
    ChangeBoth();
    LockOrder1();
    EXPECT_THAT(
        ErrorOf([&] { Table().ApplyUpdates(-1); }), HasSubstr("another user holds a lock on the"));
    EXPECT_EQ(asked, 0);
    ExpectChangesPendingAndApplicable();
}

TEST_P(LockWaitTest, AFetchThatWaitsTooLongForTheTableFails)
{
    Orders.Connection->SetLockTimeout(300);
    // Read once, so that the table's columns are known and only its rows are waited for.
    Table().Open();
    Table().Close();
    LockTable();
    EXPECT_EQ(ErrorOf([&] { Table().Open(); }),
        "Provider: reading table " + Shown() + ": " + LockHeld("table"));
    EXPECT_FALSE(Table().Active());
    Release();
    Table().Open();
    EXPECT_EQ(Table().RecordCount(), 2);
}

TEST_P(LockWaitTest, ACancelledFetchLeavesTheTableClosed)
{
    Orders.Connection->SetLockTimeout(Endless);
    LockTable();
    {
        TCanceller canceller(*Orders.Connection);
        EXPECT_THAT(ErrorOf([&] { Table().Open(); }), HasSubstr(Cancelled));
    }
    EXPECT_FALSE(Table().Active());
    Release();
    Table().Open();
    EXPECT_EQ(Table().RecordCount(), 2);
}

TEST_P(LockWaitTest, ACancelledRefreshLeavesTheTableAsItWas)
{
    Orders.Connection->SetLockTimeout(Endless);
    Table().Open();
    Db.Exec("INSERT INTO Orders VALUES (3, 'Cake')");
    LockTable();
    {
        TCanceller canceller(*Orders.Connection);
        EXPECT_THAT(ErrorOf([&] { Table().Refresh(); }), HasSubstr(Cancelled));
    }
    EXPECT_TRUE(Table().Active());
    EXPECT_EQ(Table().RecordCount(), 2);
}

TEST_P(LockWaitTest, ACancelledApplyKeepsEveryChange)
{
    Orders.Connection->SetLockTimeout(Endless);
    ChangeBoth();
    LockOrder1();
    {
        TCanceller canceller(*Orders.Connection);
        EXPECT_THAT(ErrorOf([&] { Table().ApplyUpdates(-1); }), HasSubstr(Cancelled));
    }
    ExpectChangesPendingAndApplicable();
}

// A statement that works rather than waits: SQLite's progress handler, and
// PostgreSQL's cancel request to the server, reach it as well.
TEST_P(LockWaitTest, CancelStopsALongStatement)
{
    const std::string endless = Db.Pick(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n",
        "SELECT pg_catalog.pg_sleep(3600)");
    TCanceller canceller(*Orders.Connection);
    EXPECT_EQ(ErrorOf([&] { Orders.Connection->ExecSQL(endless); }),
        std::string("SqlConnection: ") + Cancelled);
}

TEST_P(LockWaitTest, CancelBetweenStatementsDoesNothing)
{
    Orders.Connection->Cancel();
    Orders.Connection->SetConnected(true);
    Orders.Connection->Cancel();
    Table().Open();
    EXPECT_EQ(Table().RecordCount(), 2);
    Table().Edit();
    Table().FieldByName("Product").SetAsString("Coffee");
    Table().Post();
    Orders.Connection->Cancel();
    EXPECT_EQ(Table().ApplyUpdates(-1), 0);
    EXPECT_EQ(Db.Scalar("SELECT Product FROM Orders WHERE ID = 1"), "Coffee");
}

// What a window's busy sign hears: one wait for the fetch, ticks while its
// statement waits for the lock, and its Cancel button cancelling the work.
class TCancellingHook : public TWaitHook {
public:
    void WaitBegan() noexcept override { ++Began; }
    void Waiting(TCancellable& work) noexcept override
    {
        if (++Ticks == 10)
            work.Cancel();
    }
    void WaitEnded() noexcept override { ++Ended; }

    int Began { 0 };
    int Ticks { 0 };
    int Ended { 0 };
};

TEST_P(LockWaitTest, TheWaitHookHearsTheWaitAndCanCancelIt)
{
    Orders.Connection->SetLockTimeout(Endless);
    TCancellingHook hook;
    TWaitHook* before = SetWaitHook(&hook);
    LockTable();
    const std::string error = ErrorOf([&] { Table().Open(); });
    SetWaitHook(before);
    EXPECT_THAT(error, HasSubstr(Cancelled));
    EXPECT_EQ(hook.Began, 1);
    EXPECT_EQ(hook.Ended, 1);
    EXPECT_GE(hook.Ticks, 10);
}

INSTANTIATE_TEST_SUITE_P(Backends, LockWaitTest,
    testing::Values(TBackend::Sqlite, TBackend::Postgres),
    [](const testing::TestParamInfo<TBackend>& tested) { return BackendName(tested.param); });

TEST(LockTimeoutTest, IsSetOnlyWhileDisconnectedAndNeverBelowZero)
{
    TComponent owner(nullptr);
    auto* connection = new TSqlConnection(&owner);
    connection->SetName("SqlConnection1");
    EXPECT_EQ(connection->LockTimeout(), 5000);
    EXPECT_EQ(ErrorOf([&] { connection->SetLockTimeout(-1); }),
        "SqlConnection1: LockTimeout -1 is not 0 or more");
    connection->SetDatabaseName(":memory:");
    connection->SetConnected(true);
    EXPECT_EQ(ErrorOf([&] { connection->SetLockTimeout(100); }),
        "SqlConnection1: cannot change LockTimeout while connected");
    EXPECT_EQ(connection->LockTimeout(), 5000);
}

TEST(LockTimeoutTest, SqlitesOwnBusyTimeoutIsRefusedForLockTimeout)
{
    TComponent owner(nullptr);
    auto* connection = new TSqlConnection(&owner);
    connection->SetName("SqlConnection1");
    connection->SetDatabaseName(":memory:");
    connection->SetConnectOptions("QSQLITE_OPEN_READONLY; QSQLITE_BUSY_TIMEOUT=100");
    EXPECT_EQ(ErrorOf([&] { connection->SetConnected(true); }),
        "SqlConnection1: ConnectOptions' QSQLITE_BUSY_TIMEOUT is not read; set LockTimeout "
        "instead (opening QSQLITE database :memory:)");
    EXPECT_FALSE(connection->Connected());
}

} // namespace
