// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A table over PostgreSQL whose connection is lost: as a commit is sent or
// answered, and while it sits idle, through a proxy that cuts it or by the
// server ending its session. Nothing is stored twice or lost, and the first
// piece of work after an idle connection was cut works.

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "PgProxy.h"
#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using testing::HasSubstr;

// Ten new orders, pending in a table whose connection goes through a proxy.
struct TProxiedOrders {
    TProxiedOrders()
    {
        Db.Exec("CREATE TABLE orders (id serial PRIMARY KEY, product varchar(40))");
        Db.Exec("INSERT INTO orders (product) VALUES ('Tea'), ('Cocoa')");
        Db.Configure(*Orders.Connection);
        Orders.Connection->SetHostName(Proxy.Host());
        // The test finds the session's server process by this name.
        Orders.Connection->SetConnectOptions(
            "options=-csearch_path=" + Db.Schema() + ";application_name=" + Db.Schema());
        Orders.Table->Open();
    }

    void AddOrders()
    {
        for (int i = 1; i <= 10; ++i)
            Orders.Table->AppendRecord({ std::nullopt, "New " + std::to_string(i) });
    }

    std::string Stored(const std::string& where)
    {
        return Db.Scalar("SELECT count(*) FROM orders WHERE " + where).value_or("");
    }

    TScratchDatabase Db { TBackend::Postgres };
    TPgProxy Proxy;
    TProvidedTable Orders { "orders" };
};

struct TLostCommitCase : TCase {
    TPgProxy::TFault Fault;
    // Whether the proxy lets no new connection through, so that nobody can
    // ask the server how the commit ended.
    bool Refusing;
    // What ApplyUpdates raises; empty for nothing.
    std::string Error;
    int ChangesLeft;
    // New orders in the database afterwards.
    std::string Stored;
};

class LostCommitPostgresTest : public testing::TestWithParam<TLostCommitCase> { };

TEST_P(LostCommitPostgresTest, SettlesTheApplyAsTheServerEndedIt)
{
    const TLostCommitCase& c = GetParam();
    TProxiedOrders orders;
    auto* table = orders.Orders.Table;
    orders.AddOrders();
    orders.Proxy.SetFault(c.Fault);
    orders.Proxy.SetRefusing(c.Refusing);

    if (c.Error.empty())
        EXPECT_EQ(table->ApplyUpdates(0), 0);
    else
        EXPECT_THAT(ErrorOf([&] { table->ApplyUpdates(0); }), HasSubstr(c.Error));
    EXPECT_EQ(table->ChangeCount(), c.ChangesLeft);
    EXPECT_EQ(orders.Stored("product LIKE 'New%'"), c.Stored);
    if (c.ChangesLeft == 0) {
        // Settled as if the reply had come: the keys the server gave are read back.
        table->Last();
        EXPECT_FALSE(table->FieldByName("id").IsNull());
        EXPECT_EQ(orders.Stored(
                      "id = " + table->FieldByName("id").AsString() + " AND product = 'New 10'"),
            "1");
    }

    // Applying again, once the connection works, stores each order once.
    orders.Proxy.SetRefusing(false);
    if (c.Stored == "0") {
        EXPECT_EQ(table->ApplyUpdates(0), 0);
        EXPECT_EQ(orders.Stored("product LIKE 'New%'"), "10");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LostCommitPostgresTest,
    testing::Values(TLostCommitCase { { "ReplyLostAfterTheCommit" },
                        TPgProxy::TFault::LoseCommitReply, false, "", 0, "10" },
        TLostCommitCase { { "CommitLostOnTheWay" }, TPgProxy::TFault::LoseCommit, false,
            "and the database rolled them back", 10, "0" },
        TLostCommitCase { { "NobodyToAsk" }, TPgProxy::TFault::LoseCommitReply, true,
            "whether they were is unknown", 10, "10" }),
    CaseName());

TEST(LostCommitPostgresTest, TellsThatARefreshShowsAnUnknownOutcome)
{
    TProxiedOrders orders;
    orders.AddOrders();
    orders.Proxy.SetFault(TPgProxy::TFault::LoseCommitReply);
    orders.Proxy.SetRefusing(true);
    EXPECT_THAT(ErrorOf([&] { orders.Orders.Table->ApplyUpdates(0); }),
        AllOf(HasSubstr("server closed the connection unexpectedly"),
            HasSubstr("a refresh shows what the database holds")));
}

// How an idle connection goes: its server process ended, as a restart ends
// them all, or the network between cut, found at once or only when the next
// statement is sent.
enum class TCut { ServerEndsTheSession, NetworkCut, StatementLost };

struct TIdleCase : TCase {
    TCut Cut;
    // The first piece of work after the cut, and the one order of the
    // database that it leaves so.
    std::function<void(TClientDataSet&)> Work;
    std::string Stored;
};

class IdleConnectionPostgresTest : public testing::TestWithParam<TIdleCase> { };

TEST_P(IdleConnectionPostgresTest, WorksAtTheFirstTryAfterTheConnectionWasCut)
{
    const TIdleCase& c = GetParam();
    TProxiedOrders orders;
    auto* table = orders.Orders.Table;
    table->First();
    table->Edit();
    table->FieldByName("product").SetAsString("Green tea");
    table->Post();
    orders.Db.Exec("INSERT INTO orders (product) VALUES ('Cake')");

    if (c.Cut == TCut::NetworkCut) {
        orders.Proxy.CutAll();
    } else if (c.Cut == TCut::StatementLost) {
        orders.Proxy.SetFault(TPgProxy::TFault::LoseStatement);
    } else {
        const std::string session
            = "FROM pg_stat_activity WHERE application_name = '" + orders.Db.Schema() + "'";
        orders.Db.Exec("SELECT pg_terminate_backend(pid) " + session);
        // Gone once the server has said so and closed the socket.
        for (int i = 0; i < 1000 && orders.Db.Scalar("SELECT count(*) " + session) != "0"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    c.Work(*table);
    EXPECT_EQ(orders.Stored(c.Stored), "1");
}

void Apply(TClientDataSet& table)
{
    EXPECT_EQ(table.ApplyUpdates(0), 0);
}

void Refresh(TClientDataSet& table)
{
    table.CancelUpdates();
    table.Refresh();
    EXPECT_EQ(table.RecordCount(), 3);
}

void Reopen(TClientDataSet& table)
{
    table.CancelUpdates();
    table.Close();
    table.Open();
    EXPECT_EQ(table.RecordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleConnectionPostgresTest,
    testing::Values(TIdleCase { { "ApplyAfterTheSessionEnded" }, TCut::ServerEndsTheSession, Apply,
                        "product = 'Green tea'" },
        TIdleCase { { "RefreshAfterTheSessionEnded" }, TCut::ServerEndsTheSession, Refresh,
            "product = 'Tea'" },
        TIdleCase {
            { "OpenAfterTheSessionEnded" }, TCut::ServerEndsTheSession, Reopen, "product = 'Tea'" },
        TIdleCase {
            { "ApplyAfterTheNetworkCut" }, TCut::NetworkCut, Apply, "product = 'Green tea'" },
        TIdleCase { { "RefreshAfterTheNetworkCut" }, TCut::NetworkCut, Refresh, "product = 'Tea'" },
        TIdleCase { { "OpenAfterTheNetworkCut" }, TCut::NetworkCut, Reopen, "product = 'Tea'" },
        TIdleCase {
            { "ApplyWhoseStartIsLost" }, TCut::StatementLost, Apply, "product = 'Green tea'" },
        TIdleCase { { "RefreshWhoseReadIsLost" }, TCut::StatementLost, Refresh, "product = 'Tea'" },
        TIdleCase { { "OpenWhoseReadIsLost" }, TCut::StatementLost, Reopen, "product = 'Tea'" }),
    CaseName());

// A statement of the program's own may have changed the database before its
// reply was lost, so it is not sent again; the next one connects anew.
TEST(LostReplyPostgresTest, SendsAStatementOfTheProgramsOwnOnce)
{
    TProxiedOrders orders;
    auto* connection = orders.Orders.Connection;
    orders.Proxy.SetFault(TPgProxy::TFault::LoseStatementReply);
    EXPECT_THAT(
        ErrorOf([&] { connection->ExecSQL("INSERT INTO orders (product) VALUES ('Once')"); }),
        HasSubstr("server closed the connection unexpectedly"));
    EXPECT_EQ(orders.Stored("product = 'Once'"), "1");
    EXPECT_EQ(connection->ExecSQL("INSERT INTO orders (product) VALUES ('Twice')"), 1);
    EXPECT_EQ(orders.Stored("product LIKE 'Once' OR product = 'Twice'"), "2");
}

// Inside an apply nothing runs again: the connection's end rolled back what
// the transaction held, and the apply says so, keeping its changes.
TEST(LostReplyPostgresTest, EndsAnApplyThatLosesAChangesReply)
{
    // Past the statement that starts the transaction, the reply lost is the
    // change's own; with a handler, which takes a savepoint for each change,
    // the savepoint's or the change's.
    struct TLoss {
        bool Handled;
        int Passing;
    };
    for (auto [handled, passing] : { TLoss { false, 1 }, TLoss { true, 1 }, TLoss { true, 2 } }) {
        SCOPED_TRACE(testing::Message() << "handled " << handled << ", passing " << passing);
        TProxiedOrders orders;
        auto* table = orders.Orders.Table;
        if (handled)
            table->OnReconcileError
                = [](TClientDataSet&, EReconcileError&, TUpdateKind, TReconcileAction& action) {
                      action = TReconcileAction::raSkip;
                  };
        table->First();
        table->Edit();
        table->FieldByName("product").SetAsString("Green tea");
        table->Post();
        orders.Proxy.SetFault(TPgProxy::TFault::LoseStatementReply, passing);
        EXPECT_THAT(ErrorOf([&] { table->ApplyUpdates(0); }),
            AllOf(HasSubstr("server closed the connection unexpectedly"),
                HasSubstr("every change of the apply is undone")));
        EXPECT_EQ(table->ChangeCount(), 1);
        EXPECT_EQ(orders.Stored("product = 'Tea'"), "1");
        EXPECT_EQ(table->ApplyUpdates(0), 0);
        EXPECT_EQ(orders.Stored("product = 'Green tea'"), "1");
    }
}

} // namespace
