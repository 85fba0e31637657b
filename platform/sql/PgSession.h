// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "sql/SqlSession.h"

#include <memory>
#include <string>
#include <unordered_map>

struct pg_conn;
struct pg_result;

// A statement of a pipeline: prepared once and kept, as Run's statements
// are, or sent as it is (a savepoint's, or a kept one that the cache has no
// room for).
struct TPgQueued {
    const std::string* Sql;
    std::span<const TSqlParam> Params;
    bool Kept;
};

// What the statements of a pipeline did: the rows each changed, up to the
// first that failed, and that one's failure; after it nothing ran.
struct TPgPipelined {
    std::vector<long long> Changed;
    std::size_t FailedAt { 0 };
    std::string Failure;
};

// A row that the statement of that index returned.
using TPgPipelineRowSink = std::function<void(std::size_t, std::span<const TSqlCell>)>;

// Statements on the libpq connection of Qt's QPSQL driver, which stays its
// owner. Values travel as libpq parameters, apart from the statement's text.
class TPgSession final : public TSqlSession {
public:
    // Sets what the readings rely on: ISO dates, UTF-8, floats in full.
    TPgSession(pg_conn* connection, std::string description);
    ~TPgSession() override;
    TPgSession(const TPgSession&) = delete;
    TPgSession& operator=(const TPgSession&) = delete;

    TSqlDialect Dialect() const override { return TSqlDialect::PostgreSQL; }
    const std::string& Description() const override { return m_description; }
    void SetLockTimeout(int milliseconds) override;
    std::vector<TSqlTable> Tables() override;
    std::vector<TSqlColumn> Columns(const TSqlTable& table) override;
    std::vector<std::string> RequiredColumns(const TSqlTable& table) override;
    std::string WhyReadOnly(const TSqlTable& table) override;
    long long Run(const std::string& sql, std::span<const TSqlParam> params,
        const TSqlRowSink& onRow) override;
    long long Read(const std::string& sql, std::span<const TSqlParam> params,
        const TSqlRowSink& onRow) override;
    void Execute(const std::string& sql) override;
    void Begin(const void* owner, const std::string& table) override;
    void Commit() override;
    void Rollback() noexcept override;
    void RollbackToSavepoint() noexcept override;
    std::string Placeholder(std::size_t index) const override;
    std::string TableName(const TSqlTable& table) const override;
    std::string SelectExpression(const TSqlField& field) const override;
    std::string CompareExpression(const TSqlField& field) const override;
    std::optional<std::int64_t> CellInteger(const TSqlCell& cell) const override;
    std::optional<double> CellReal(const TSqlCell& cell) const override;
    std::optional<bool> CellBoolean(const TSqlCell& cell) const override;
    std::optional<std::string_view> CellBytes(
        const TSqlCell& cell, std::string& scratch) const override;
    double CellDateTime(
        const TSqlField& field, const TSqlCell& cell, std::string_view owner) const override;
    void BindBoolean(bool value, TSqlParam& out) const override;
    void BindDateTime(const TSqlField& field, double value, bool compare, std::string_view owner,
        TSqlParam& out) const override;
    void CheckText(
        const TSqlField& field, std::string_view text, std::string_view owner) const override;
    // Sends the statements one after another without waiting for an answer,
    // then reads the answers in order, handing on each row returned; onRow
    // must not raise, as every answer is read whatever it holds. A lost
    // connection raises, as Run does.
    TPgPipelined RunPipeline(
        std::span<const TPgQueued> statements, const TPgPipelineRowSink& onRow);

private:
    struct TClear {
        void operator()(pg_result* result) const;
    };
    using TResult = std::unique_ptr<pg_result, TClear>;

    void Settle();
    void AwaitResult();
    pg_result* NextResult();
    TResult Collect();
    TResult Exec(const char* sql);
    void SendCancel() noexcept;
    const std::string& Prepare(const std::string& sql);
    void TextValues(std::span<const TSqlParam> params, std::span<std::string> numbers,
        std::span<const char*> values) const;
    void Abandon() noexcept;
    [[noreturn]] void Raise(const pg_result* result);
    std::span<const TSqlCell> Cells(const pg_result* result, int row);
    bool ClosedByServer();
    void Revive();
    void Reconnect();
    void StartTransaction();
    void SettleLostCommit(const std::string& lost);

    pg_conn* m_connection { nullptr };
    std::string m_description;
    // Set when a failure showed the connection gone, which libpq may not
    // report yet: the next piece of work outside a transaction connects anew.
    bool m_lost { false };
    // Rows the last Run handed on, so that a Read is never run twice over them.
    long long m_rowsHandedOn { 0 };
    // The apply's transaction id, to ask about a commit whose reply was lost.
    std::string m_transactionId;
    std::unordered_map<std::string, std::string> m_statements;
    std::size_t m_statementCount { 0 };
    std::vector<TSqlCell> m_cells;
    int m_lockTimeout { 0 };
};

// Why a text with a zero byte is refused: libpq ends a value there.
inline constexpr const char* ZeroByteFault
    = "a text with a zero byte, which PostgreSQL cannot store";

// A double as PostgreSQL reads it back exactly: the shortest digits, or
// NaN, Infinity, -Infinity.
std::string PgRealText(double value);
// Bytes as bytea's hex input reads them, "\x0aff", which libpq sends as any
// text; a zero byte in them is two zero digits.
std::string PgByteaText(std::string_view bytes);
