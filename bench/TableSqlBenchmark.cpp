// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A user's work on 1M orders kept in an SQLite file: fetching them into a
// TClientDataSet, editing the price of 100 000 and applying, appending
// 100 000 and applying, each timed whole against the raw sqlite3 C API
// doing the same work and against Qt's own QSqlTableModel. Each ratio comes
// from one run of both sides, alternating, best of a few. It prints figures
// and goals; it never fails on a timing.
//
// An apply sends its inserts many rows at once, reads a row back only where
// SQLite may hold other than it was sent, and finds an update's row only
// where the price it changes is still the one fetched. So the raw updates
// are timed by key alone, with the price checked as the apply checks it,
// and checked and read back, which is what reading back would cost SQLite
// itself; the raw inserts one by one and read back.

#include "BenchRun.h"
#include "Orders.h"
#include "RowChunks.h"
#include "SqliteOrders.h"

#include "db/Field.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int Rows = 1'000'000;
constexpr int Changes = 100'000;
// QSqlTableModel counts its rows at every insertRecord and setData, so its
// changes take time growing with their number; it is timed on fewer.
constexpr int ModelChanges = 10'000;
constexpr int Runs = 3;
// A fetch is cheap enough to take the best of more.
constexpr int FetchRuns = 5;

// An order as a careful reader keeps it: its texts inline, no allocation per row.
struct TRawOrder {
    sqlite3_int64 Id;
    double Price;
    char Product[41];
    char Ordered[32];
};

void CopyText(char* to, std::size_t room, sqlite3_stmt* select, int column)
{
    const auto length
        = std::min(static_cast<std::size_t>(sqlite3_column_bytes(select, column)), room - 1);
    std::memcpy(to, sqlite3_column_text(select, column), length);
    to[length] = '\0';
}

std::size_t RawFetch(const std::string& path)
{
    TSqliteFile file(path);
    TRowChunks<TRawOrder> orders;
    sqlite3_stmt* select = file.Prepare("SELECT ID, Product, Price, Ordered FROM Orders");
    while (sqlite3_step(select) == SQLITE_ROW) {
        TRawOrder& order = orders.Add();
        order.Id = sqlite3_column_int64(select, 0);
        CopyText(order.Product, sizeof order.Product, select, 1);
        order.Price = sqlite3_column_double(select, 2);
        CopyText(order.Ordered, sizeof order.Ordered, select, 3);
    }
    sqlite3_finalize(select);
    return orders.Count();
}

// Reads an order back by its rowid, each value as its storage class gives it.
class TReadBack {
public:
    explicit TReadBack(TSqliteFile& file)
        : m_file(file)
        , m_select(file.Prepare("SELECT ID, Product, Price, Ordered FROM Orders WHERE rowid = ?"))
    {
    }
    ~TReadBack() { sqlite3_finalize(m_select); }
    TReadBack(const TReadBack&) = delete;
    TReadBack& operator=(const TReadBack&) = delete;

    void Row(sqlite3_int64 rowid)
    {
        sqlite3_bind_int64(m_select, 1, rowid);
        Expect(sqlite3_step(m_select) == SQLITE_ROW, "raw sqlite3's read back");
        for (int column = 0; column < 4; ++column) {
            switch (sqlite3_column_type(m_select, column)) {
            case SQLITE_INTEGER:
                m_sum += static_cast<double>(sqlite3_column_int64(m_select, column));
                break;
            case SQLITE_FLOAT:
                m_sum += sqlite3_column_double(m_select, column);
                break;
            default:
                m_sum += static_cast<double>(sqlite3_column_bytes(m_select, column))
                    + static_cast<unsigned char>(*sqlite3_column_text(m_select, column));
                break;
            }
        }
        CheckSqlite(sqlite3_step(m_select), m_file.Handle());
        sqlite3_reset(m_select);
    }

private:
    TSqliteFile& m_file;
    sqlite3_stmt* m_select;
    // What was read, so that no read is left out as unused.
    double m_sum { 0 };
};

enum class TRawUpdate { ByKey, PriceChecked, CheckedAndReadBack };

// The prices of the first Changes orders are PriceOf(i) + g_priceRun; each
// run of any side sets them one higher, so that every run writes new prices
// (SQLite writes nothing for a value a row already holds) and knows the old.
int g_priceRun = 0;

double RawUpdates(const std::string& path, TRawUpdate how)
{
    TSqliteFile file(path);
    const bool checked = how != TRawUpdate::ByKey;
    sqlite3_stmt* update
        = file.Prepare(checked ? "UPDATE Orders SET Price = ?1 WHERE ID = ?2 AND Price = ?3"
                               : "UPDATE Orders SET Price = ?1 WHERE ID = ?2");
    std::unique_ptr<TReadBack> reading;
    if (how == TRawUpdate::CheckedAndReadBack)
        reading = std::make_unique<TReadBack>(file);
    const auto start = TBenchClock::now();
    file.Exec("BEGIN");
    for (int i = 0; i < Changes; ++i) {
        sqlite3_bind_double(update, 1, PriceOf(i) + g_priceRun + 1);
        sqlite3_bind_int64(update, 2, i + 1);
        if (checked)
            sqlite3_bind_double(update, 3, PriceOf(i) + g_priceRun);
        CheckSqlite(sqlite3_step(update), file.Handle());
        if (checked)
            Expect(sqlite3_changes(file.Handle()) == 1, "raw sqlite3's checked update");
        sqlite3_reset(update);
        if (reading)
            reading->Row(i + 1);
    }
    file.Exec("COMMIT");
    const double seconds = SecondsSince(start);
    sqlite3_finalize(update);
    ++g_priceRun;
    return seconds;
}

double RawInserts(const std::string& path, bool readBack)
{
    TSqliteFile file(path);
    std::unique_ptr<TReadBack> reading;
    if (readBack)
        reading = std::make_unique<TReadBack>(file);
    const auto start = TBenchClock::now();
    InsertSqliteOrders(file, Rows, Changes, [&] {
        if (reading)
            reading->Row(sqlite3_last_insert_rowid(file.Handle()));
    });
    return SecondsSince(start);
}

long long NewOrders(const std::string& path)
{
    TSqliteFile file(path);
    return file.Scalar("SELECT count(*) FROM Orders WHERE ID > " + std::to_string(Rows));
}

void DropNewOrders(const std::string& path)
{
    TSqliteFile file(path);
    file.Exec(("DELETE FROM Orders WHERE ID > " + std::to_string(Rows)).c_str());
}

QSqlDatabase ModelDatabase(const std::string& path)
{
    auto db = QSqlDatabase::addDatabase("QSQLITE", "model");
    db.setDatabaseName(QString::fromStdString(path));
    db.open();
    return db;
}

double ModelFetch(const std::string& path)
{
    double seconds = 0;
    {
        auto db = ModelDatabase(path);
        const auto start = TBenchClock::now();
        QSqlTableModel model(nullptr, db);
        model.setTable("Orders");
        model.select();
        while (model.canFetchMore())
            model.fetchMore();
        seconds = SecondsSince(start);
        Expect(model.rowCount() == Rows, "QSqlTableModel's fetch");
    }
    QSqlDatabase::removeDatabase("model");
    return seconds;
}

double ModelInserts(const std::string& path)
{
    double seconds = 0;
    {
        auto db = ModelDatabase(path);
        const auto start = TBenchClock::now();
        QSqlTableModel model(nullptr, db);
        model.setTable("Orders");
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        Expect(db.transaction(), "QSqlTableModel's transaction");
        QSqlRecord record = model.record();
        for (int i = Rows; i < Rows + ModelChanges; ++i) {
            record.setValue(0, i + 1);
            record.setValue(1, QString::fromStdString(ProductOf(i)));
            record.setValue(2, PriceOf(i));
            record.setValue(3, OrderedText);
            Expect(model.insertRecord(-1, record), "QSqlTableModel's insertRecord");
        }
        Expect(model.submitAll(), "QSqlTableModel's inserts");
        Expect(db.commit(), "QSqlTableModel's commit");
        seconds = SecondsSince(start);
    }
    QSqlDatabase::removeDatabase("model");
    Expect(NewOrders(path) == ModelChanges, "QSqlTableModel's inserts");
    return seconds;
}

// Sets the first ModelChanges prices, the model's rows fetched before the clock starts.
double ModelUpdates(const std::string& path)
{
    double seconds = 0;
    {
        auto db = ModelDatabase(path);
        QSqlTableModel model(nullptr, db);
        model.setTable("Orders");
        model.setEditStrategy(QSqlTableModel::OnManualSubmit);
        Expect(model.select(), "QSqlTableModel's select");
        while (model.rowCount() < ModelChanges && model.canFetchMore())
            model.fetchMore();
        const auto start = TBenchClock::now();
        Expect(db.transaction(), "QSqlTableModel's transaction");
        for (int i = 0; i < ModelChanges; ++i)
            Expect(model.setData(model.index(i, 2), PriceOf(i) + g_priceRun + 1),
                "QSqlTableModel's setData");
        Expect(model.submitAll(), "QSqlTableModel's updates");
        Expect(db.commit(), "QSqlTableModel's commit");
        seconds = SecondsSince(start);
    }
    QSqlDatabase::removeDatabase("model");
    // Only the model's share of the orders moved on; the rest are set back in line.
    TSqliteFile file(path);
    file.Exec(("UPDATE Orders SET Price = Price + 1 WHERE ID > " + std::to_string(ModelChanges)
        + " AND ID <= " + std::to_string(Changes))
                  .c_str());
    ++g_priceRun;
    return seconds;
}

void Fetches(const std::string& path)
{
    TBest raw;
    TBest ours;
    TBest model;
    std::size_t tableBytes = 0;
    for (int run = 0; run < FetchRuns; ++run) {
        auto start = TBenchClock::now();
        Expect(RawFetch(path) == Rows, "raw sqlite3's fetch");
        raw.Take(SecondsSince(start));
        const auto before = HeapInUse();
        start = TBenchClock::now();
        {
            TOrdersTable orders(SqlitePlace(path));
            orders.Table->Open();
            ours.Take(SecondsSince(start));
            tableBytes = HeapInUse() - before;
            Expect(orders.Table->RecordCount() == Rows, "TClientDataSet's fetch");
        }
        model.Take(ModelFetch(path));
    }
    std::printf("fetch 1M: raw sqlite3 %.3f s | TClientDataSet %.3f s, %.2fx raw (goal 1.2x), "
                "%.1f B/record in the heap | QSqlTableModel %.3f s, %.2fx ours\n",
        raw.Total, ours.Total, ours.Total / raw.Total, static_cast<double>(tableBytes) / Rows,
        model.Total, model.Total / ours.Total);
}

void PrintOurs(const char* work, const TBest& ours)
{
    std::printf("  TClientDataSet %s+apply %.2f us (%s %.2f + apply %.2f)", work,
        Micros(ours.Total, Changes), work, Micros(ours.First, Changes),
        Micros(ours.Second, Changes));
}

void Updates(const std::string& path)
{
    TBest byKey;
    TBest checked;
    TBest readBack;
    TBest ours;
    TBest model;
    for (int run = 0; run < Runs; ++run) {
        byKey.Take(RawUpdates(path, TRawUpdate::ByKey));
        EditAndApply(SqlitePlace(path), Changes, ours);
        ++g_priceRun;
        checked.Take(RawUpdates(path, TRawUpdate::PriceChecked));
        readBack.Take(RawUpdates(path, TRawUpdate::CheckedAndReadBack));
        model.Take(ModelUpdates(path));
    }
    TSqliteFile file(path);
    Expect(file.Scalar("SELECT count(*) FROM Orders WHERE ID <= " + std::to_string(Changes)
               + " AND Price = 0.5 * (ID - 1) + " + std::to_string(g_priceRun))
            == Changes,
        "the updates");
    std::printf("100k updates, us per change: raw sqlite3 by key %.2f | price checked %.2f | "
                "checked and read back %.2f\n",
        Micros(byKey.Total, Changes), Micros(checked.Total, Changes),
        Micros(readBack.Total, Changes));
    PrintOurs("edit", ours);
    std::printf(", %.2fx raw checked (goal 1.5x), %.2fx raw by key, %.2fx raw read back\n",
        ours.Total / checked.Total, ours.Total / byKey.Total, ours.Total / readBack.Total);
    std::printf("  QSqlTableModel setData+submitAll %.2f us (of %d), %.1fx ours\n",
        Micros(model.Total, ModelChanges), ModelChanges,
        Micros(model.Total, ModelChanges) / Micros(ours.Total, Changes));
}

void Inserts(const std::string& path)
{
    TBest raw;
    TBest readBack;
    TBest ours;
    TBest model;
    for (int run = 0; run < Runs; ++run) {
        raw.Take(RawInserts(path, false));
        Expect(NewOrders(path) == Changes, "raw sqlite3's inserts");
        DropNewOrders(path);
        AppendAndApply(SqlitePlace(path), Rows, Changes, ours);
        Expect(NewOrders(path) == Changes, "TClientDataSet's inserts");
        DropNewOrders(path);
        readBack.Take(RawInserts(path, true));
        DropNewOrders(path);
        model.Take(ModelInserts(path));
        DropNewOrders(path);
    }
    std::printf("100k inserts, us per change: raw sqlite3 %.2f | read back %.2f\n",
        Micros(raw.Total, Changes), Micros(readBack.Total, Changes));
    PrintOurs("append", ours);
    std::printf(", %.2fx raw (goal under 1.0x), %.2fx raw read back\n", ours.Total / raw.Total,
        ours.Total / readBack.Total);
    std::printf("  QSqlTableModel insertRecord+submitAll %.2f us (of %d), %.1fx ours\n",
        Micros(model.Total, ModelChanges), ModelChanges,
        Micros(model.Total, ModelChanges) / Micros(ours.Total, Changes));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    const std::string path = folder.filePath("orders.sqlite").toStdString();
    MakeSqliteOrders(path, Rows);
    std::printf(
        "SQLite: %d orders of (integer key, 20-character text, real, timestamp), best of "
        "%d runs (fetches of %d); the raw sides open the file without mutexes, as Qt does\n",
        Rows, Runs, FetchRuns);
    Fetches(path);
    Updates(path);
    Inserts(path);
    return 0;
}
