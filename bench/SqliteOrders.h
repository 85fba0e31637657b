// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The orders in an SQLite file, reached through sqlite3 itself: made, counted
// and changed by the raw side of a benchmark.

#include "BenchRun.h"
#include "Orders.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline void CheckSqlite(int result, sqlite3* db)
{
    if (result == SQLITE_OK || result == SQLITE_DONE || result == SQLITE_ROW)
        return;
    std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
}

// One connection, opened as Qt's driver opens one: without sqlite3's own
// mutexes, which a connection used by one thread does not need.
class TSqliteFile {
public:
    explicit TSqliteFile(const std::string& path)
    {
        CheckSqlite(sqlite3_open_v2(path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
            m_db);
    }
    ~TSqliteFile() { sqlite3_close(m_db); }
    TSqliteFile(const TSqliteFile&) = delete;
    TSqliteFile& operator=(const TSqliteFile&) = delete;

    sqlite3* Handle() const { return m_db; }
    void Exec(const char* sql)
    {
        CheckSqlite(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), m_db);
    }
    sqlite3_stmt* Prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        CheckSqlite(sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr), m_db);
        return statement;
    }
    long long Scalar(const std::string& sql)
    {
        sqlite3_stmt* statement = Prepare(sql.c_str());
        CheckSqlite(sqlite3_step(statement), m_db);
        const long long result = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_db { nullptr };
};

// Orders first to first + count - 1, in one transaction; the timestamp as
// text, as a program writes it. afterRow is called once each order is in.
template <class TAfterRow>
void InsertSqliteOrders(TSqliteFile& file, int first, int count, TAfterRow afterRow)
{
    sqlite3_stmt* insert
        = file.Prepare("INSERT INTO Orders (ID, Product, Price, Ordered) VALUES (?, ?, ?, ?)");
    file.Exec("BEGIN");
    for (int i = first; i < first + count; ++i) {
        const std::string product = ProductOf(i);
        sqlite3_bind_int64(insert, 1, i + 1);
        sqlite3_bind_text(
            insert, 2, product.data(), static_cast<int>(product.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, PriceOf(i));
        sqlite3_bind_text(insert, 4, OrderedText, -1, SQLITE_STATIC);
        CheckSqlite(sqlite3_step(insert), file.Handle());
        sqlite3_reset(insert);
        afterRow();
    }
    file.Exec("COMMIT");
    sqlite3_finalize(insert);
}

inline void InsertSqliteOrders(TSqliteFile& file, int first, int count)
{
    InsertSqliteOrders(file, first, count, [] {});
}

// A new file at path holding count orders.
inline void MakeSqliteOrders(const std::string& path, int count)
{
    TSqliteFile file(path);
    file.Exec("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Product VARCHAR(40), Price REAL, "
              "Ordered TIMESTAMP)");
    InsertSqliteOrders(file, 0, count);
}

inline TOrdersPlace SqlitePlace(const std::string& path)
{
    return { "QSQLITE", path, {}, {}, "Orders" };
}
