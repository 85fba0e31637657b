// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The orders every database benchmark works on, an integer key, a
// 20-character product, a price and a timestamp, and the components a
// program keeps them in: a TClientDataSet fetched through a TSqlProvider
// over a TSqlConnection.

#include "BenchRun.h"

#include "db/Field.h"
#include "dbclient/ClientDataSet.h"
#include "sql/SqlConnection.h"
#include "sql/SqlProvider.h"

#include <memory>
#include <string>
#include <string_view>

// The date-time every order is placed at, 2026-12-17 10:30, as a day count
// and as the databases' text.
constexpr double OrderedAt = 46373.4375;
constexpr const char* OrderedText = "2026-12-17 10:30:00";

inline std::string ProductOf(int order)
{
    std::string text = "Ballpoint pen, blue ";
    text[19] = static_cast<char>('A' + order % 26);
    return text;
}

// Order i (from 0) has key i + 1 and price 0.5 i until a benchmark changes it.
inline double PriceOf(int order)
{
    return 0.5 * order;
}

// Where the orders lie: an SQLite file, or a PostgreSQL database reached
// over a unix socket as the user the socket says we are.
struct TOrdersPlace {
    std::string Driver;
    std::string Database;
    std::string Host;
    std::string User;
    std::string Table;
};

struct TOrdersTable {
    explicit TOrdersTable(const TOrdersPlace& place)
    {
        Connection->SetName("Connection");
        Connection->SetDriverName(place.Driver);
        Connection->SetDatabaseName(place.Database);
        Connection->SetHostName(place.Host);
        Connection->SetUserName(place.User);
        Provider->SetName("Provider");
        Provider->SetConnection(Connection);
        Provider->SetTableName(place.Table);
        Table->SetName("Orders");
        Table->SetProviderName("Provider");
    }

    std::unique_ptr<TComponent> Owner { std::make_unique<TComponent>(nullptr) };
    TSqlConnection* Connection { new TSqlConnection(Owner.get()) };
    TSqlProvider* Provider { new TSqlProvider(Owner.get()) };
    TClientDataSet* Table { new TClientDataSet(Owner.get()) };
};

// A user's work on the table at place, as a program does it, timed in two
// parts for best: the changes, then their apply. EditAndApply raises the
// price of each of the first count orders by one.
inline void EditAndApply(const TOrdersPlace& place, int count, TBest& best)
{
    TOrdersTable orders(place);
    orders.Table->Open();
    TField& price = orders.Table->FieldByName("Price");
    const auto start = TBenchClock::now();
    orders.Table->First();
    for (int i = 0; i < count; ++i) {
        orders.Table->Edit();
        price.SetAsFloat(price.AsFloat() + 1);
        orders.Table->Post();
        orders.Table->Next();
    }
    const double edits = SecondsSince(start);
    const auto applyStart = TBenchClock::now();
    Expect(orders.Table->ApplyUpdates(0) == 0, "TClientDataSet's updates");
    best.Take(edits, SecondsSince(applyStart));
}

// Appends orders first to first + count - 1, and applies them.
inline void AppendAndApply(const TOrdersPlace& place, int first, int count, TBest& best)
{
    TOrdersTable orders(place);
    orders.Table->Open();
    const auto start = TBenchClock::now();
    for (int i = first; i < first + count; ++i)
        orders.Table->AppendRecord({ i + 1, ProductOf(i), PriceOf(i), OrderedAt });
    const double appends = SecondsSince(start);
    const auto applyStart = TBenchClock::now();
    Expect(orders.Table->ApplyUpdates(0) == 0, "TClientDataSet's inserts");
    best.Take(appends, SecondsSince(applyStart));
}
