// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A user's work at 10k, 100k, 1M and 4M records, on SQLite and on a
// throwaway PostgreSQL server: fetching the table, editing the price of
// every tenth record and applying. Each step is printed per record it
// touches, so that a cost growing faster than the work shows as a line
// whose figures grow with the size. It prints figures and a goal; it never
// fails on a timing. On SQLite the apply is also timed against sqlite3
// sending the same updates, which tells SQLite's own growth from ours.

#include "BenchRun.h"
#include "Orders.h"
#include "PgServer.h"
#include "SqliteOrders.h"

#include "db/Field.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int Sizes[] = { 10'000, 100'000, 1'000'000, 4'000'000 };
// The line the others are compared with: large enough to be steady.
constexpr int BaseSize = 100'000;
constexpr int EditEvery = 10;

int RunsAt(int size)
{
    return size >= 4'000'000 ? 2 : 3;
}

struct TScaleRun {
    double Fetch { 0 };
    double Edits { 0 };
    double Apply { 0 };
    double Total() const { return Fetch + Edits + Apply; }
};

TScaleRun FetchEditApply(const TOrdersPlace& place, int size)
{
    TScaleRun run;
    TOrdersTable orders(place);
    auto start = TBenchClock::now();
    orders.Table->Open();
    run.Fetch = SecondsSince(start);
    Expect(orders.Table->RecordCount() == size, "the fetch");
    TField& price = orders.Table->FieldByName("Price");
    start = TBenchClock::now();
    orders.Table->First();
    for (int i = 0; i < size / EditEvery; ++i) {
        orders.Table->Edit();
        price.SetAsFloat(price.AsFloat() + 1);
        orders.Table->Post();
        orders.Table->MoveBy(EditEvery);
    }
    run.Edits = SecondsSince(start);
    start = TBenchClock::now();
    Expect(orders.Table->ApplyUpdates(0) == 0, "the apply");
    run.Apply = SecondsSince(start);
    return run;
}

struct TBackend {
    const char* Name;
    // Makes a table of size orders and says where it lies.
    std::function<TOrdersPlace(int size)> Make;
    // Twice the sum of the table's prices, a whole number, which each run
    // raises by twice its edits.
    std::function<long long()> PriceSum;
    // Tidies the table between runs, untimed.
    std::function<void()> Tidy;
    // Times the apply's statements sent through the database's own C API,
    // to every tenth order of size whose prices were raised as often; left
    // empty where there is none to compare with.
    std::function<double(int size, int raised)> RawUpdates;
};

double RawSqliteUpdates(const std::string& path, int size, int raised)
{
    TSqliteFile file(path);
    sqlite3_stmt* update
        = file.Prepare("UPDATE Orders SET Price = ?1 WHERE ID = ?2 AND Price = ?3");
    const auto start = TBenchClock::now();
    file.Exec("BEGIN");
    for (int order = 0; order < size; order += EditEvery) {
        sqlite3_bind_double(update, 1, PriceOf(order) + raised + 1);
        sqlite3_bind_int64(update, 2, order + 1);
        sqlite3_bind_double(update, 3, PriceOf(order) + raised);
        CheckSqlite(sqlite3_step(update), file.Handle());
        Expect(sqlite3_changes(file.Handle()) == 1, "raw sqlite3's update");
        sqlite3_reset(update);
    }
    file.Exec("COMMIT");
    const double seconds = SecondsSince(start);
    sqlite3_finalize(update);
    return seconds;
}

void Scale(const TBackend& backend)
{
    std::printf("%s, us per record: fetch (per record fetched) | edit (per edit of every %dth) | "
                "apply (per change) | all (per record of the table)\n",
        backend.Name, EditEvery);
    double basePerRecord = 0;
    for (int size : Sizes) {
        const TOrdersPlace place = backend.Make(size);
        const long long sumBefore = backend.PriceSum();
        TScaleRun best;
        best.Fetch = best.Edits = best.Apply = 1e300;
        TBest raw;
        int raised = 0;
        const int runs = RunsAt(size);
        for (int run = 0; run < runs; ++run) {
            const TScaleRun done = FetchEditApply(place, size);
            ++raised;
            best.Fetch = std::min(best.Fetch, done.Fetch);
            best.Edits = std::min(best.Edits, done.Edits);
            best.Apply = std::min(best.Apply, done.Apply);
            backend.Tidy();
            if (backend.RawUpdates)
                raw.Take(backend.RawUpdates(size, raised++));
        }
        Expect(backend.PriceSum() - sumBefore == 2LL * raised * (size / EditEvery),
            "the applied prices");
        const double perRecord = Micros(best.Total(), size);
        if (size == BaseSize)
            basePerRecord = perRecord;
        std::printf("  %8d records: fetch %.3f | edit %.3f | apply %.3f | all %.3f us", size,
            Micros(best.Fetch, size), Micros(best.Edits, size / EditEvery),
            Micros(best.Apply, size / EditEvery), perRecord);
        if (size > BaseSize)
            std::printf(", %.2fx the %dk line (goal 1.0x, linear)", perRecord / basePerRecord,
                BaseSize / 1000);
        if (backend.RawUpdates)
            std::printf(" | raw updates %.3f, apply %.2fx raw", Micros(raw.Total, size / EditEvery),
                best.Apply / raw.Total);
        std::printf(" (best of %d)\n", runs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    std::string path;
    Scale({ "SQLite",
        [&](int size) {
            path = folder.filePath("orders-" + QString::number(size) + ".sqlite").toStdString();
            MakeSqliteOrders(path, size);
            return SqlitePlace(path);
        },
        [&] {
            TSqliteFile file(path);
            return file.Scalar("SELECT CAST(2 * sum(Price) AS INTEGER) FROM Orders");
        },
        [] {}, [&](int size, int raised) { return RawSqliteUpdates(path, size, raised); } });

    const TPgServer& server = StartPgServer();
    TPgConnection connection(server);
    Scale({ "PostgreSQL",
        [&](int size) {
            MakePgOrders(connection, size);
            return PgPlace(server);
        },
        [&] { return connection.Scalar("SELECT (2 * sum(price))::bigint FROM orders"); },
        [&] { connection.Exec("VACUUM orders"); }, {} });
    return 0;
}
