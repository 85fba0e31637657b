// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Eight programs add to one table of counters at once, each redoing what
// another user was in the way of: every counter ends as the sum of what they
// say they committed, so that no save was lost and none counted twice.

#include "ScratchDatabase.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Users = 8;
constexpr int Rounds = 15;

class ManyUsersTest : public testing::TestWithParam<TBackend> { };

TEST_P(ManyUsersTest, EveryCounterHoldsTheSumOfWhatEachUserCommitted)
{
    TScratchDatabase db(GetParam());
    db.Exec("CREATE TABLE counters (id integer PRIMARY KEY, total integer NOT NULL)");
    db.Exec("INSERT INTO counters VALUES (1, 0), (2, 0), (3, 0), (4, 0), (5, 0), (6, 0), (7, 0), "
            "(8, 0), (9, 0), (10, 0)");
    QStringList connection;
    if (GetParam() == TBackend::Sqlite)
        connection = { "QSQLITE", QString::fromStdString(db.DatabaseName()), "", "", "" };
    else {
        const TPgServer& server = PgServer();
        connection = { "QPSQL", QString::fromStdString(server.Database),
            QString::fromStdString(server.Host), QString::fromStdString(server.User),
            QString::fromStdString("options=-csearch_path=" + db.Schema()) };
    }
    std::vector<std::unique_ptr<QProcess>> users;
    for (int user = 0; user < Users; ++user) {
        auto& process = users.emplace_back(std::make_unique<QProcess>());
        process->start(MANY_USERS_WORKER,
            connection + QStringList { QString::number(user + 1), QString::number(Rounds) });
    }
    std::map<int, long long> committed;
    for (auto& process : users) {
        ASSERT_TRUE(process->waitForFinished(180'000)) << "a user is still at work";
        const std::string errors = process->readAllStandardError().toStdString();
        ASSERT_EQ(process->exitCode(), 0) << errors;
        std::istringstream lines(process->readAllStandardOutput().toStdString());
        int id = 0;
        long long total = 0;
        while (lines >> id >> total)
            committed[id] += total;
    }
    long long everything = 0;
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(db.Scalar("SELECT total FROM counters WHERE id = " + std::to_string(id)),
            std::to_string(committed[id]));
        everything += committed[id];
    }
    EXPECT_GT(everything, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ManyUsersTest,
    testing::Values(TBackend::Sqlite, TBackend::Postgres),
    [](const testing::TestParamInfo<TBackend>& tested) { return BackendName(tested.param); });

} // namespace
