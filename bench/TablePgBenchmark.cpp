// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A user's work on 1M orders in a PostgreSQL table, on a throwaway server
// of the benchmark's own: fetching them into a TClientDataSet, editing the
// price of 100 000 and applying, appending 100 000 and applying. Each is
// timed whole against libpq doing the same statements, one at a time and
// pipelined, in one transaction, and reading each row the statement
// returns, as the apply does. The fetch is timed against libpq's single-row
// mode and against COPY. Each ratio comes from one run of every side,
// alternating, best of a few. It prints figures and goals; it never fails
// on a timing.

#include "BenchRun.h"
#include "Orders.h"
#include "PgOrderText.h"
#include "PgServer.h"
#include "RowChunks.h"

#include "db/Field.h"

#include <QCoreApplication>

#include <charconv>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int Rows = 1'000'000;
constexpr int Changes = 100'000;
constexpr int Runs = 3;
// A fetch is cheap enough to take the best of more.
constexpr int FetchRuns = 5;
// Statements sent before each sync of the raw pipeline, as the apply sends them.
constexpr int PipelineBatch = 256;

const char* const UpdateSql = "UPDATE orders SET price = $1 WHERE id = $2 AND price = $3 "
                              "RETURNING id, product, price, ordered";
const char* const InsertSql = "INSERT INTO orders (id, product, price, ordered) "
                              "VALUES ($1, $2, $3, $4) RETURNING id, product, price, ordered";

// The text values of one statement's parameters, in buffers of their own.
class TParams {
public:
    void Integer(int at, long long value)
    {
        Set(at, std::to_chars(m_text[at], m_text[at] + sizeof m_text[at], value).ptr);
    }
    void Real(int at, double value)
    {
        Set(at, std::to_chars(m_text[at], m_text[at] + sizeof m_text[at], value).ptr);
    }
    void Text(int at, const char* value) { m_values[at] = value; }
    const char* const* Values() const { return m_values; }

private:
    void Set(int at, char* end)
    {
        *end = '\0';
        m_values[at] = m_text[at];
    }

    char m_text[4][32] {};
    const char* m_values[4] {};
};

using TFillParams = std::function<int(int change, TParams& params)>;

// The prices of the first Changes orders are PriceOf(i) + g_priceRun; each
// run of any side sets them one higher and knows the old.
int g_priceRun = 0;

int UpdateParams(int change, TParams& params)
{
    params.Real(0, PriceOf(change) + g_priceRun + 1);
    params.Integer(1, change + 1);
    params.Real(2, PriceOf(change) + g_priceRun);
    return 3;
}

std::string g_product;

int InsertParams(int change, TParams& params)
{
    const int order = Rows + change;
    params.Integer(0, order + 1);
    g_product = ProductOf(order);
    params.Text(1, g_product.c_str());
    params.Real(2, PriceOf(order));
    params.Text(3, OrderedText);
    return 4;
}

// What a statement returned, read as the apply must read it.
void ReadReturned(PGresult* result, PGconn* connection, TPgRawOrder& order)
{
    if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) != 1) {
        std::fprintf(stderr, "PostgreSQL: %d rows returned, %s%s", PQntuples(result),
            PQresultErrorMessage(result), PQerrorMessage(connection));
        std::exit(1);
    }
    ReadPgOrder(result, 0, order);
    PQclear(result);
}

double RawOneByOne(TPgConnection& connection, const char* statement, const TFillParams& fill)
{
    PGconn* pg = connection.Handle();
    TParams params;
    TPgRawOrder order {};
    const auto start = TBenchClock::now();
    connection.Exec("BEGIN");
    for (int i = 0; i < Changes; ++i) {
        const int count = fill(i, params);
        ReadReturned(
            PQexecPrepared(pg, statement, count, params.Values(), nullptr, nullptr, 0), pg, order);
    }
    connection.Exec("COMMIT");
    return SecondsSince(start);
}

double RawPipelined(TPgConnection& connection, const char* statement, const TFillParams& fill)
{
    PGconn* pg = connection.Handle();
    TParams params;
    TPgRawOrder order {};
    const auto start = TBenchClock::now();
    connection.Exec("BEGIN");
    Expect(PQenterPipelineMode(pg) == 1, "libpq's pipeline mode");
    for (int first = 0; first < Changes; first += PipelineBatch) {
        const int last = std::min(first + PipelineBatch, Changes);
        for (int i = first; i < last; ++i) {
            const int count = fill(i, params);
            Expect(PQsendQueryPrepared(pg, statement, count, params.Values(), nullptr, nullptr, 0)
                    == 1,
                "libpq's PQsendQueryPrepared");
        }
        Expect(PQpipelineSync(pg) == 1, "libpq's PQpipelineSync");
        for (int i = first; i < last; ++i) {
            ReadReturned(PQgetResult(pg), pg, order);
            Expect(PQgetResult(pg) == nullptr, "the end of a pipelined statement's results");
        }
        ExpectPg(PQgetResult(pg), PGRES_PIPELINE_SYNC, pg);
    }
    Expect(PQexitPipelineMode(pg) == 1, "leaving libpq's pipeline mode");
    connection.Exec("COMMIT");
    return SecondsSince(start);
}

std::size_t RawSingleRowFetch(PGconn* pg)
{
    TRowChunks<TPgRawOrder> orders;
    Expect(PQsendQuery(pg, "SELECT id, product, price, ordered FROM orders") == 1,
        "libpq's PQsendQuery");
    Expect(PQsetSingleRowMode(pg) == 1, "libpq's single-row mode");
    while (PGresult* result = PQgetResult(pg)) {
        if (PQresultStatus(result) == PGRES_SINGLE_TUPLE)
            ReadPgOrder(result, 0, orders.Add());
        else
            Expect(PQresultStatus(result) == PGRES_TUPLES_OK, "the raw fetch");
        PQclear(result);
    }
    return orders.Count();
}

// COPY's rows, each a line, only counted: what moving the table's bytes costs.
std::size_t CopyFetch(PGconn* pg)
{
    ExpectPg(PQexec(pg, "COPY orders TO STDOUT"), PGRES_COPY_OUT, pg);
    std::size_t rows = 0;
    char* line = nullptr;
    while (PQgetCopyData(pg, &line, 0) > 0) {
        ++rows;
        PQfreemem(line);
    }
    ExpectPg(PQgetResult(pg), PGRES_COMMAND_OK, pg);
    Expect(PQgetResult(pg) == nullptr, "the end of COPY");
    return rows;
}

void Fetches(const TPgServer& server, TPgConnection& connection)
{
    TBest singleRow;
    TBest copy;
    TBest ours;
    for (int run = 0; run < FetchRuns; ++run) {
        auto start = TBenchClock::now();
        Expect(RawSingleRowFetch(connection.Handle()) == Rows, "the raw fetch");
        singleRow.Take(SecondsSince(start));
        start = TBenchClock::now();
        Expect(CopyFetch(connection.Handle()) == Rows, "COPY");
        copy.Take(SecondsSince(start));
        TOrdersTable orders(PgPlace(server));
        orders.Connection->SetConnected(true);
        start = TBenchClock::now();
        orders.Table->Open();
        ours.Take(SecondsSince(start));
        Expect(orders.Table->RecordCount() == Rows, "TClientDataSet's fetch");
    }
    std::printf("fetch 1M: libpq single-row %.3f s | COPY TO STDOUT %.3f s | TClientDataSet "
                "%.3f s, %.2fx single-row (goal 1.2x), %.2fx COPY\n",
        singleRow.Total, copy.Total, ours.Total, ours.Total / singleRow.Total,
        ours.Total / copy.Total);
}

void PrintChanges(const char* what, const char* work, const TBest& oneByOne, const TBest& pipelined,
    const TBest& ours)
{
    std::printf("100k %s, us per change: libpq one by one %.2f | pipelined %.2f\n", what,
        Micros(oneByOne.Total, Changes), Micros(pipelined.Total, Changes));
    std::printf("  TClientDataSet %s+apply %.2f us (%s %.2f + apply %.2f): %.2fx one by one, "
                "%.2fx pipelined; apply alone %.2fx pipelined (goal 1.5x)\n",
        work, Micros(ours.Total, Changes), work, Micros(ours.First, Changes),
        Micros(ours.Second, Changes), ours.Total / oneByOne.Total, ours.Total / pipelined.Total,
        ours.Second / pipelined.Total);
}

void Updates(const TPgServer& server, TPgConnection& connection)
{
    TBest oneByOne;
    TBest pipelined;
    TBest ours;
    // An update moves its row to the table's end, and the fetch reads rows in
    // the table's order; rewritten in the key's order before each run, the
    // table gives every side the same rows, packed as they first were.
    auto repack = [&] { connection.Exec("CLUSTER orders USING orders_pkey"); };
    for (int run = 0; run < Runs; ++run) {
        repack();
        oneByOne.Take(RawOneByOne(connection, "update", UpdateParams));
        ++g_priceRun;
        repack();
        EditAndApply(PgPlace(server), Changes, ours);
        ++g_priceRun;
        repack();
        pipelined.Take(RawPipelined(connection, "update", UpdateParams));
        ++g_priceRun;
    }
    Expect(connection.Scalar("SELECT count(*) FROM orders WHERE id <= " + std::to_string(Changes)
               + " AND price = 0.5 * (id - 1) + " + std::to_string(g_priceRun))
            == Changes,
        "the updates");
    PrintChanges("updates", "edit", oneByOne, pipelined, ours);
}

void Inserts(const TPgServer& server, TPgConnection& connection)
{
    TBest oneByOne;
    TBest pipelined;
    TBest ours;
    const std::string newOrders = " FROM orders WHERE id > " + std::to_string(Rows);
    auto dropNew = [&] {
        Expect(connection.Scalar("SELECT count(*)" + newOrders) == Changes, "the inserts");
        connection.Exec("DELETE" + newOrders);
        connection.Exec("VACUUM orders");
    };
    for (int run = 0; run < Runs; ++run) {
        oneByOne.Take(RawOneByOne(connection, "insert", InsertParams));
        dropNew();
        AppendAndApply(PgPlace(server), Rows, Changes, ours);
        dropNew();
        pipelined.Take(RawPipelined(connection, "insert", InsertParams));
        dropNew();
    }
    PrintChanges("inserts", "append", oneByOne, pipelined, ours);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const TPgServer& server = StartPgServer();
    TPgConnection connection(server);
    MakePgOrders(connection, Rows);
    connection.Prepare("update", UpdateSql);
    connection.Prepare("insert", InsertSql);
    std::printf("PostgreSQL on a unix socket: %d orders of (integer key, 20-character text, "
                "float8, timestamp), best of %d runs (fetches of %d)\n",
        Rows, Runs, FetchRuns);
    Fetches(server, connection);
    Updates(server, connection);
    Inserts(server, connection);
    return 0;
}
