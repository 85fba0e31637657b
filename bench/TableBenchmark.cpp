// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The in-memory table at 10 000 and 1 000 000 records, with SQLite in memory
// as the peer a user would pick instead. BM_AppendRecord also reports what a
// record costs in the process's heap.

#include "db/Field.h"
#include "dbclient/ClientDataSet.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>

namespace {

std::size_t HeapInUse()
{
    auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::unique_ptr<TClientDataSet> EmptyTable()
{
    auto table = std::make_unique<TClientDataSet>(nullptr);
    table->SetFieldDefs(
        { { "Date1", TFieldType::ftDateTime }, { "Numberic", TFieldType::ftFloat } });
    table->CreateDataSet();
    return table;
}

void Fill(TClientDataSet& table, std::int64_t records)
{
    for (std::int64_t i = 0; i < records; ++i)
        table.AppendRecord(
            { 37683.0 + static_cast<double>(i % 1000), 1.1 * static_cast<double>(i) });
}

// A table of the benchmark's size with its middle record current.
std::unique_ptr<TClientDataSet> TableAtItsMiddle(const benchmark::State& state)
{
    auto table = EmptyTable();
    Fill(*table, state.range(0));
    table->First();
    table->MoveBy(static_cast<int>(state.range(0) / 2));
    return table;
}

void BM_AppendRecord(benchmark::State& state)
{
    double bytesPerRecord = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto before = HeapInUse();
        auto table = EmptyTable();
        state.ResumeTiming();
        Fill(*table, state.range(0));
        state.PauseTiming();
        bytesPerRecord
            = static_cast<double>(HeapInUse() - before) / static_cast<double>(state.range(0));
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes_per_record"] = bytesPerRecord;
}

void BM_ScrollFirstToLast(benchmark::State& state)
{
    auto table = TableAtItsMiddle(state);
    for (auto _ : state) {
        table->First();
        while (!table->Eof())
            table->Next();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_InsertMiddle(benchmark::State& state)
{
    auto table = TableAtItsMiddle(state);
    auto& date = table->FieldByName("Date1");
    auto& number = table->FieldByName("Numberic");
    for (auto _ : state) {
        table->Insert();
        date.SetAsDateTime(41807.5);
        number.SetAsFloat(2.2);
        table->Post();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DeleteMiddle(benchmark::State& state)
{
    auto table = TableAtItsMiddle(state);
    for (auto _ : state) {
        table->Delete();
        // Put a record back, untimed, so that the table keeps its size.
        state.PauseTiming();
        table->Insert();
        table->Post();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EditPostMiddle(benchmark::State& state)
{
    auto table = TableAtItsMiddle(state);
    auto& number = table->FieldByName("Numberic");
    double value = 0;
    for (auto _ : state) {
        table->Edit();
        number.SetAsFloat(value += 1);
        table->Post();
    }
    state.SetItemsProcessed(state.iterations());
}

void Check(int result, sqlite3* db)
{
    if (result != SQLITE_OK && result != SQLITE_DONE) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void BM_SqliteInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = nullptr;
        Check(sqlite3_open(":memory:", &db), db);
        Check(sqlite3_exec(
                  db, "CREATE TABLE t (Date1 REAL, Numberic REAL)", nullptr, nullptr, nullptr),
            db);
        state.ResumeTiming();
        sqlite3_stmt* insert = nullptr;
        Check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?)", -1, &insert, nullptr), db);
        Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            sqlite3_bind_double(insert, 1, 37683.0 + static_cast<double>(i % 1000));
            sqlite3_bind_double(insert, 2, 1.1 * static_cast<double>(i));
            Check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        sqlite3_finalize(insert);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_AppendRecord)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollFirstToLast)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertMiddle)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteMiddle)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditPostMiddle)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteInsert)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
