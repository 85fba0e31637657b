// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The memory a table of 1M fetched orders takes, on SQLite and on a
// throwaway PostgreSQL server: its peak, measured in a process of its own
// (a child that opens the table, less a child that connects alone, each
// one's peak resident size from wait4), and the heap it holds after the
// fetch; and the heap each pending change keeps, over 100 000 edits. It
// prints figures and goals; it never fails on a measure.

#include "BenchRun.h"
#include "Orders.h"
#include "PgServer.h"
#include "SqliteOrders.h"

#include "db/Field.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int Rows = 1'000'000;
constexpr int Edits = 100'000;
// Each child is run this many times and its smallest peak taken.
constexpr int ChildRuns = 2;

enum class TChildWork { ConnectOnly, Fetch };

// The peak resident size, in bytes, of a child that does work and exits.
long PeakOfChild(const TOrdersPlace& place, TChildWork work)
{
    const pid_t child = fork();
    Expect(child >= 0, "fork");
    if (child == 0) {
        int status = 0;
        try {
            TOrdersTable orders(place);
            orders.Connection->SetConnected(true);
            if (work == TChildWork::Fetch) {
                orders.Table->Open();
                status = orders.Table->RecordCount() == Rows ? 0 : 1;
            }
        } catch (...) {
            status = 2;
        }
        // Nothing of the parent's, its server least of all, is the child's to end.
        _exit(status);
    }
    int status = 0;
    rusage usage {};
    Expect(
        wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0,
        "the child's fetch");
    return usage.ru_maxrss * 1024L;
}

void TableMemory(const char* name, const TOrdersPlace& place)
{
    long connected = 1L << 62;
    long fetched = 1L << 62;
    for (int run = 0; run < ChildRuns; ++run) {
        connected = std::min(connected, PeakOfChild(place, TChildWork::ConnectOnly));
        fetched = std::min(fetched, PeakOfChild(place, TChildWork::Fetch));
    }
    std::size_t heap = 0;
    {
        TOrdersTable orders(place);
        orders.Connection->SetConnected(true);
        const std::size_t before = HeapInUse();
        orders.Table->Open();
        heap = HeapInUse() - before;
    }
    std::printf("%-10s 1M fetched: peak %.1f B/record (goal 60; %.0f MiB peak, %.0f MiB "
                "connected alone) | heap held after the fetch %.1f B/record\n",
        name, static_cast<double>(fetched - connected) / Rows,
        static_cast<double>(fetched) / (1 << 20), static_cast<double>(connected) / (1 << 20),
        static_cast<double>(heap) / Rows);
}

void PendingEdits(const TOrdersPlace& place)
{
    TOrdersTable orders(place);
    orders.Table->Open();
    TField& price = orders.Table->FieldByName("Price");
    const std::size_t before = HeapInUse();
    orders.Table->First();
    for (int i = 0; i < Edits; ++i) {
        orders.Table->Edit();
        price.SetAsFloat(price.AsFloat() + 1);
        orders.Table->Post();
        orders.Table->Next();
    }
    Expect(orders.Table->ChangeCount() == Edits, "the edits");
    std::printf("pending: %.1f B of heap per edit, over %dk edits of 1M fetched records (a record "
                "takes about 49)\n",
        static_cast<double>(HeapInUse() - before) / Edits, Edits / 1000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    const std::string path = folder.filePath("orders.sqlite").toStdString();
    MakeSqliteOrders(path, Rows);
    const TPgServer& server = StartPgServer();
    {
        TPgConnection connection(server);
        MakePgOrders(connection, Rows);
    }
    TableMemory("SQLite", SqlitePlace(path));
    TableMemory("PostgreSQL", PgPlace(server));
    PendingEdits(SqlitePlace(path));
    return 0;
}
