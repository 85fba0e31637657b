// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "sql/SqlSession.h"

#include <string>
#include <unordered_map>

struct pg_conn;
struct pg_result;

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
    std::vector<TSqlTable> Tables() override;
    std::vector<TSqlColumn> Columns(const TSqlTable& table) override;
    long long Run(const std::string& sql, std::span<const TSqlParam> params,
        const TSqlRowSink& onRow) override;
    long long Read(const std::string& sql, std::span<const TSqlParam> params,
        const TSqlRowSink& onRow) override;
    void Execute(const std::string& sql) override;
    void Begin(const void* owner, const std::string& table) override;
    void Commit() override;
    void Rollback() noexcept override;
    void RollbackToSavepoint() noexcept override;

private:
    const std::string& Prepare(const std::string& sql);
    void Abandon() noexcept;
    [[noreturn]] void Raise(const pg_result* result);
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
};

// A double as PostgreSQL reads it back exactly: the shortest digits, or
// NaN, Infinity, -Infinity.
std::string PgRealText(double value);
