// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A table over a real database when things go wrong in the middle of an
// apply: the program killed, the server stopped. The database holds all of
// an apply or none of it, and the table keeps every change it could not send.

#include "../ErrorOf.h"
#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

constexpr int Orders = 100'000;

const char* CreateOrders
    = "CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Product VARCHAR(40), Quantity REAL)";

// Kills the child a while after it has begun applying: all of its orders are
// in the file, or none, whenever the kill lands.
class KilledMidApplyTest : public testing::TestWithParam<int> { };

TEST_P(KilledMidApplyTest, TheFileHoldsAllOrNone)
{
    TScratchDatabase db(TBackend::Sqlite);
    db.Exec(CreateOrders);
    QProcess child;
    child.start(
        APPLY_IN_CHILD, { QString::fromStdString(db.DatabaseName()), QString::number(Orders) });
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    while (!said.contains("applying\n")) {
        ASSERT_TRUE(child.waitForReadyRead(60'000))
            << "the child ended: " << child.readAllStandardError().toStdString();
        said += child.readAllStandardOutput();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished();
    said += child.readAllStandardOutput();

    auto count = db.Scalar("SELECT count(*) FROM Orders");
    ASSERT_TRUE(count);
    if (said.contains("applied"))
        EXPECT_EQ(*count, std::to_string(Orders)) << "it finished before the kill";
    else
        EXPECT_THAT(*count, testing::AnyOf(std::string("0"), std::to_string(Orders)));
    EXPECT_EQ(db.Scalar("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Delays, KilledMidApplyTest, testing::Values(0, 20, 80, 200),
    [](const auto& tested) { return std::to_string(tested.param) + "ms"; });

// A PostgreSQL server of this test's own, which it stops and starts again;
// the other tests' server is left alone.
class TOwnServer {
public:
    TOwnServer()
    {
        Script("start");
        m_data = FirstLine(m_state.filePath("state/server").toStdString()) + "/data";
        // The scratch database reads the server from here, once per process.
        setenv("DBPROGRESS_PG_SERVER", m_state.filePath("state").toLocal8Bit().constData(), 1);
    }
    ~TOwnServer() { Script("stop"); }

    void Stop() { Control("-m immediate stop"); }
    void Start() { Control("-l " + m_data + "/../log -w start"); }

private:
    static std::string FirstLine(const std::string& path)
    {
        std::ifstream file(path);
        std::string line;
        std::getline(file, line);
        return line;
    }

    void Script(const std::string& action)
    {
        std::string command = std::string(PG_SERVER_SCRIPT) + " " + action + " "
            + m_state.filePath("state").toStdString();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void Control(const std::string& arguments)
    {
        std::string asServer = geteuid() == 0 ? "runuser -u postgres -- " : "";
        std::string command = "for bin in /usr/lib/postgresql/*/bin; do pg_ctl=$bin/pg_ctl; done; "
            + asServer + "\"$pg_ctl\" -D " + m_data + " " + arguments + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    QTemporaryDir m_state;
    std::string m_data;
};

// With a handler each change of the pipeline has a savepoint; without, none.
class ServerStopTest : public testing::TestWithParam<bool> { };

TEST_P(ServerStopTest, AnApplyKeepsEveryChangeAndSucceedsOnceTheServerIsBack)
{
    TOwnServer server;
    TScratchDatabase db(TBackend::Postgres);
    db.Exec("CREATE TABLE orders (id serial PRIMARY KEY, product varchar(40), quantity real)");
    // The 50th insert takes its time, so that the server stops in the middle.
    db.Exec("CREATE FUNCTION slow() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.quantity = 50 THEN PERFORM pg_sleep(1.5); END IF; RETURN NEW; END $$");
    db.Exec("CREATE TRIGGER slow BEFORE INSERT ON orders FOR EACH ROW EXECUTE FUNCTION slow()");
    TProvidedTable orders("orders");
    db.Configure(*orders.Connection);
    auto* table = orders.Table;
    table->SetName("Orders");
    table->Open();
    for (int i = 1; i <= 100; ++i)
        table->AppendRecord({ std::nullopt, "Order " + std::to_string(i), double(i) });
    int handled = 0;
    if (GetParam())
        table->OnReconcileError
            = [&](TClientDataSet&, EReconcileError&, TUpdateKind, TReconcileAction&) { ++handled; };

    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        server.Stop();
    });
    std::string error = ErrorOf<EApplyEnded>([&] { table->ApplyUpdates(0); });
    stopper.join();

    EXPECT_THAT(error, StartsWith("Provider: inserting into table orders: "));
    EXPECT_EQ(table->ChangeCount(), 100);
    EXPECT_EQ(table->RecordCount(), 100);
    server.Start();
    db.Other().close();
    ASSERT_TRUE(db.Other().open());
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM orders"), "0") << "nothing of the apply stayed";
    EXPECT_EQ(ErrorOf([&] { table->ApplyUpdates(0); }), "");
    EXPECT_EQ(table->ChangeCount(), 0);
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM orders"), "100");
    EXPECT_EQ(handled, 0) << "a lost server is no record's failure";
}

INSTANTIATE_TEST_SUITE_P(Handlers, ServerStopTest, testing::Bool(),
    [](const auto& tested) { return tested.param ? "Handled" : "Unhandled"; });

} // namespace
