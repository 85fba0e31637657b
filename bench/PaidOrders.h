// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The orders of Orders.h with a yes/no beside each, whether it is paid, so
// that a grid shows every kind of column a table commonly has: made in an
// SQLite file through sqlite3 itself, as table "Orders".

#include "Orders.h"
#include "SqliteOrders.h"

#include <string>

inline bool PaidOf(int order)
{
    return order % 3 == 0;
}

inline void MakePaidOrders(const std::string& path, int count)
{
    TSqliteFile file(path);
    file.Exec("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Product VARCHAR(20), Price REAL, "
              "Ordered TIMESTAMP, Paid BOOLEAN)");
    sqlite3_stmt* insert = file.Prepare(
        "INSERT INTO Orders (ID, Product, Price, Ordered, Paid) VALUES (?, ?, ?, ?, ?)");
    file.Exec("BEGIN");
    for (int i = 0; i < count; ++i) {
        const std::string product = ProductOf(i);
        sqlite3_bind_int64(insert, 1, i + 1);
        sqlite3_bind_text(
            insert, 2, product.data(), static_cast<int>(product.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, PriceOf(i));
        sqlite3_bind_text(insert, 4, OrderedText, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 5, PaidOf(i) ? 1 : 0);
        CheckSqlite(sqlite3_step(insert), file.Handle());
        sqlite3_reset(insert);
    }
    file.Exec("COMMIT");
    sqlite3_finalize(insert);
}
