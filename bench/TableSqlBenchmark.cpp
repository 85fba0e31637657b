// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A table kept in an SQLite file, 1M orders of an integer key, a
// 20-character text, a real and a timestamp: fetching them into a
// TClientDataSet, and applying 100 000 inserts and 100 000 updates, each
// against the raw sqlite3 C API doing the same work and against Qt's own
// QSqlTableModel. Each ratio comes from one run of both sides, alternating,
// best of a few. It prints figures and goals; it never fails on a timing.
// With --apply it times only the inserts and updates against raw sqlite3.
// The raw side sends one row per statement. An apply sends its inserts many
// rows at once, reads a row back only where SQLite may hold other than it
// was sent, and finds an update's row only where the price it changes is
// still the one fetched; raw sqlite3 checking the price and reading each row
// back is timed too, for what those two would cost SQLite itself.

#include "db/Field.h"
#include "dbclient/ClientDataSet.h"
#include "sql/SqlConnection.h"
#include "sql/SqlProvider.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>

#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 1'000'000;
constexpr int Changes = 100'000;
// QSqlTableModel counts its rows at every insertRecord and setData, so its
// changes take time growing with their number; it is timed on fewer.
constexpr int ModelChanges = 10'000;
constexpr int Runs = 3;

using TClock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& work)
{
    auto start = TClock::now();
    work();
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// The best of Runs, each run preceded by its setup, which is not timed.
double Best(const std::function<void()>& setup, const std::function<void()>& work)
{
    double best = 1e300;
    for (int run = 0; run < Runs; ++run) {
        setup();
        best = std::min(best, Seconds(work));
    }
    return best;
}

void Check(int result, sqlite3* db)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

std::string ProductOf(int record)
{
    std::string text = "Ballpoint pen, blue ";
    text[19] = static_cast<char>('A' + record % 26);
    return text;
}

struct TRawOrder {
    sqlite3_int64 Id;
    std::string Product;
    double Price;
    std::string Ordered;
};

const char* CreateOrders = "CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Product VARCHAR(40), "
                           "Price REAL, Ordered TIMESTAMP)";

// Reads an order back by its rowid, each value as its storage class gives
// it; does nothing where it is not wanted.
class TReadBack {
public:
    TReadBack(sqlite3* db, bool wanted)
        : m_db(db)
    {
        if (wanted)
            Check(sqlite3_prepare_v2(db,
                      "SELECT ID, Product, Price, Ordered FROM Orders WHERE rowid = ?", -1,
                      &m_select, nullptr),
                db);
    }
    ~TReadBack() { sqlite3_finalize(m_select); }
    TReadBack(const TReadBack&) = delete;
    TReadBack& operator=(const TReadBack&) = delete;

    void Row(sqlite3_int64 rowid)
    {
        if (!m_select)
            return;
        sqlite3_bind_int64(m_select, 1, rowid);
        if (sqlite3_step(m_select) != SQLITE_ROW)
            std::exit(1);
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
        Check(sqlite3_step(m_select), m_db);
        sqlite3_reset(m_select);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_select { nullptr };
    // What was read, so that no read is left out as unused.
    double m_sum { 0 };
};

class TRawDatabase {
public:
    explicit TRawDatabase(const std::string& path)
    {
        Check(sqlite3_open(path.c_str(), &m_db), m_db);
    }
    ~TRawDatabase() { sqlite3_close(m_db); }
    sqlite3* Handle() const { return m_db; }
    void Exec(const char* sql) { Check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), m_db); }

    // Inserts count orders from first in one transaction; the timestamp as
    // text, as a program writes it. With readBack, each is read back after it.
    void InsertOrders(int first, int count, bool readBack = false)
    {
        sqlite3_stmt* insert = nullptr;
        Check(sqlite3_prepare_v2(m_db,
                  "INSERT INTO Orders (ID, Product, Price, Ordered) VALUES (?, ?, ?, ?)", -1,
                  &insert, nullptr),
            m_db);
        TReadBack reading(m_db, readBack);
        Exec("BEGIN");
        for (int i = first; i < first + count; ++i) {
            auto product = ProductOf(i);
            sqlite3_bind_int64(insert, 1, i + 1);
            sqlite3_bind_text(
                insert, 2, product.data(), static_cast<int>(product.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, 0.5 * i);
            sqlite3_bind_text(insert, 4, "2026-12-17 10:30:00.000", -1, SQLITE_STATIC);
            Check(sqlite3_step(insert), m_db);
            sqlite3_reset(insert);
            reading.Row(sqlite3_last_insert_rowid(m_db));
        }
        Exec("COMMIT");
        sqlite3_finalize(insert);
    }

    // Sets the price of the first count orders to 1.5 times their index plus
    // run, which each run counts on from the last, so that every run writes
    // new prices: SQLite writes nothing for a value a row already holds. With
    // readBack, only where the price is the last run's, and each is read back
    // after it.
    void UpdatePrices(int count, int run, bool readBack)
    {
        sqlite3_stmt* update = nullptr;
        Check(sqlite3_prepare_v2(m_db,
                  readBack ? "UPDATE Orders SET Price = ?1 WHERE ID = ?2 AND Price = ?3"
                           : "UPDATE Orders SET Price = ? WHERE ID = ?",
                  -1, &update, nullptr),
            m_db);
        TReadBack reading(m_db, readBack);
        Exec("BEGIN");
        for (int i = 0; i < count; ++i) {
            sqlite3_bind_double(update, 1, 1.5 * i + run);
            sqlite3_bind_int64(update, 2, i + 1);
            if (readBack)
                sqlite3_bind_double(update, 3, 1.5 * i + run - 1);
            Check(sqlite3_step(update), m_db);
            if (readBack && sqlite3_changes(m_db) != 1)
                std::exit(1);
            sqlite3_reset(update);
            reading.Row(i + 1);
        }
        Exec("COMMIT");
        sqlite3_finalize(update);
    }

    std::vector<TRawOrder> ReadOrders()
    {
        std::vector<TRawOrder> orders;
        sqlite3_stmt* select = nullptr;
        Check(sqlite3_prepare_v2(
                  m_db, "SELECT ID, Product, Price, Ordered FROM Orders", -1, &select, nullptr),
            m_db);
        while (sqlite3_step(select) == SQLITE_ROW) {
            auto text = [&](int column) {
                return std::string(
                    reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                    static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
            };
            orders.push_back({ sqlite3_column_int64(select, 0), text(1),
                sqlite3_column_double(select, 2), text(3) });
        }
        sqlite3_finalize(select);
        return orders;
    }

private:
    sqlite3* m_db { nullptr };
};

struct TOrdersTable {
    explicit TOrdersTable(const std::string& path)
    {
        Connection->SetName("Connection");
        Connection->SetDriverName("QSQLITE");
        Connection->SetDatabaseName(path);
        Provider->SetName("Provider");
        Provider->SetConnection(Connection);
        Provider->SetTableName("Orders");
        Table->SetName("Orders");
        Table->SetProviderName("Provider");
    }

    std::unique_ptr<TComponent> Owner { std::make_unique<TComponent>(nullptr) };
    TSqlConnection* Connection { new TSqlConnection(Owner.get()) };
    TSqlProvider* Provider { new TSqlProvider(Owner.get()) };
    TClientDataSet* Table { new TClientDataSet(Owner.get()) };
};

std::size_t HeapInUse()
{
    auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double PeakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Report(const char* what, double ours, double raw, double model, double goal)
{
    std::printf("%-26s raw sqlite3 %7.3f s | TClientDataSet %7.3f s, %.2fx raw (goal %.1fx) | "
                "QSqlTableModel %7.3f s, %.2fx ours\n",
        what, raw, ours, ours / raw, goal, model, model / ours);
}

// Changes, per record: the model's of ModelChanges, the others' of Changes.
void ReportChanges(
    const char* what, double ours, double raw, double readBack, double model, double goal)
{
    double perOurs = ours / Changes * 1e6;
    double perRaw = raw / Changes * 1e6;
    double perModel = model / ModelChanges * 1e6;
    std::printf("%-26s raw sqlite3 %6.2f us | TClientDataSet %6.2f us, %.2fx raw (goal %.1fx) | "
                "QSqlTableModel %6.2f us (of %d), %.1fx ours\n",
        what, perRaw, perOurs, perOurs / perRaw, goal, perModel, ModelChanges, perModel / perOurs);
    double perReadBack = readBack / Changes * 1e6;
    std::printf("%-26s raw sqlite3 %6.2f us, %.2fx raw | TClientDataSet %.2fx that\n",
        "  as an apply: read back", perReadBack, perReadBack / perRaw, perOurs / perReadBack);
}

QSqlDatabase ModelDatabase(const std::string& path)
{
    auto db = QSqlDatabase::addDatabase("QSQLITE", "model");
    db.setDatabaseName(QString::fromStdString(path));
    db.open();
    return db;
}

// A figure is only worth printing for work that was done.
void Expect(bool done, const char* what)
{
    if (!done) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
}

long long CountOf(const std::string& path, const char* sql)
{
    TRawDatabase raw(path);
    sqlite3_stmt* count = nullptr;
    Check(sqlite3_prepare_v2(raw.Handle(), sql, -1, &count, nullptr), raw.Handle());
    Check(sqlite3_step(count), raw.Handle());
    long long result = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const bool applyOnly = argc > 1 && std::string(argv[1]) == "--apply";
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    std::string path = folder.filePath("orders.sqlite").toStdString();
    {
        TRawDatabase raw(path);
        raw.Exec(CreateOrders);
        raw.InsertOrders(0, Rows);
    }
    std::printf(
        "%d orders of (integer key, 20-character text, real, timestamp) in an SQLite file\n", Rows);

    // Fetching.
    if (!applyOnly) {
        double rawFetch = Best([] {},
            [&] {
                TRawDatabase raw(path);
                auto orders = raw.ReadOrders();
                if (orders.size() != Rows)
                    std::exit(1);
            });
        std::size_t tableBytes = 0;
        double peakBefore = PeakMiB();
        double oursFetch = Best([] {},
            [&] {
                auto before = HeapInUse();
                TOrdersTable orders(path);
                orders.Table->Open();
                tableBytes = HeapInUse() - before;
                if (orders.Table->RecordCount() != Rows)
                    std::exit(1);
            });
        double peakAfter = PeakMiB();
        double modelFetch = Best([] {},
            [&] {
                {
                    auto db = ModelDatabase(path);
                    QSqlTableModel model(nullptr, db);
                    model.setTable("Orders");
                    model.select();
                    while (model.canFetchMore())
                        model.fetchMore();
                    if (model.rowCount() != Rows)
                        std::exit(1);
                }
                QSqlDatabase::removeDatabase("model");
            });
        Report("fetch 1M rows", oursFetch, rawFetch, modelFetch, 2.0);
        std::printf("%-26s %.1f B/record in the heap, peak resident %.0f MiB (%.0f MiB before)\n",
            "fetched table", static_cast<double>(tableBytes) / Rows, peakAfter, peakBefore);
    }

    // Inserting: 100 000 new orders after the million.
    auto dropNew = [&] {
        TRawDatabase raw(path);
        raw.Exec("DELETE FROM Orders WHERE ID > 1000000");
    };
    double rawInsert = Best(dropNew, [&] {
        TRawDatabase raw(path);
        raw.InsertOrders(Rows, Changes);
    });
    double rawInsertReadBack = Best(dropNew, [&] {
        TRawDatabase raw(path);
        raw.InsertOrders(Rows, Changes, true);
    });
    std::unique_ptr<TOrdersTable> orders;
    double oursInsert = Best(
        [&] {
            dropNew();
            orders = std::make_unique<TOrdersTable>(path);
            orders->Table->Open();
            for (int i = Rows; i < Rows + Changes; ++i)
                orders->Table->AppendRecord({ i + 1, ProductOf(i), 0.5 * i, 46373.4375 });
        },
        [&] { Expect(orders->Table->ApplyUpdates(0) == 0, "TClientDataSet's inserts"); });
    orders.reset();
    Expect(CountOf(path, "SELECT count(*) FROM Orders WHERE ID > 1000000") == Changes,
        "TClientDataSet's inserts");
    double modelInsert = applyOnly ? 0 : Best(dropNew, [&] {
        {
            auto db = ModelDatabase(path);
            QSqlTableModel model(nullptr, db);
            model.setTable("Orders");
            model.setEditStrategy(QSqlTableModel::OnManualSubmit);
            db.transaction();
            QSqlRecord record = model.record();
            for (int i = Rows; i < Rows + ModelChanges; ++i) {
                record.setValue(0, i + 1);
                record.setValue(1, QString::fromStdString(ProductOf(i)));
                record.setValue(2, 0.5 * i);
                record.setValue(3, "2026-12-17 10:30:00.000");
                Expect(model.insertRecord(-1, record), "QSqlTableModel's insertRecord");
            }
            Expect(model.submitAll(), "QSqlTableModel's inserts");
            Expect(db.commit(), "QSqlTableModel's commit");
        }
        QSqlDatabase::removeDatabase("model");
        Expect(CountOf(path, "SELECT count(*) FROM Orders WHERE ID > 1000000") == ModelChanges,
            "QSqlTableModel's inserts");
    });
    ReportChanges("apply 100k inserts", oursInsert, rawInsert, rawInsertReadBack, modelInsert, 1.5);
    dropNew();

    // Updating the price of the first 100 000 orders. The first raw run
    // checks no price, so the ones after it can check the last run's.
    int priceRun = 0;
    double rawUpdate = Best([] {},
        [&] {
            TRawDatabase raw(path);
            raw.UpdatePrices(Changes, ++priceRun, false);
        });
    double rawUpdateReadBack = Best([] {},
        [&] {
            TRawDatabase raw(path);
            raw.UpdatePrices(Changes, ++priceRun, true);
        });
    double oursUpdate = Best(
        [&] {
            orders = std::make_unique<TOrdersTable>(path);
            orders->Table->Open();
            auto& price = orders->Table->FieldByName("Price");
            orders->Table->First();
            for (int i = 0; i < Changes; ++i) {
                orders->Table->Edit();
                price.SetAsFloat(2.5 * i + price.AsFloat());
                orders->Table->Post();
                orders->Table->Next();
            }
        },
        [&] { Expect(orders->Table->ApplyUpdates(0) == 0, "TClientDataSet's updates"); });
    orders.reset();
    std::unique_ptr<QSqlTableModel> model;
    double modelUpdate = 0;
    // Each run sets other prices than the last: the model sends nothing for
    // a value set to what it already holds.
    int modelRun = 0;
    auto modelPrice = [&](int i) { return 3.5 * i + modelRun; };
    if (!applyOnly) {
        modelUpdate = Best(
            [&] {
                model.reset();
                QSqlDatabase::removeDatabase("model");
                model = std::make_unique<QSqlTableModel>(nullptr, ModelDatabase(path));
                model->setTable("Orders");
                model->setEditStrategy(QSqlTableModel::OnManualSubmit);
                Expect(model->select(), "QSqlTableModel's select");
                while (model->rowCount() < ModelChanges && model->canFetchMore())
                    model->fetchMore();
                ++modelRun;
            },
            [&] {
                auto db = model->database();
                Expect(db.transaction(), "QSqlTableModel's transaction");
                for (int i = 0; i < ModelChanges; ++i)
                    Expect(model->setData(model->index(i, 2), modelPrice(i)),
                        "QSqlTableModel's setData");
                Expect(model->submitAll(), "QSqlTableModel's updates");
                Expect(db.commit(), "QSqlTableModel's commit");
            });
        model.reset();
        QSqlDatabase::removeDatabase("model");
        const std::string changed
            = "SELECT count(*) FROM Orders WHERE ID <= " + std::to_string(ModelChanges)
            + " AND Price = 3.5 * (ID - 1) + " + std::to_string(modelRun);
        Expect(CountOf(path, changed.c_str()) == ModelChanges, "QSqlTableModel's updates");
    }
    ReportChanges("apply 100k updates", oursUpdate, rawUpdate, rawUpdateReadBack, modelUpdate, 1.5);
    return 0;
}
