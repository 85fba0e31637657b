// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "sql/SqlSession.h"

#include <string>
#include <unordered_map>

struct pg_conn;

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
    void Execute(const std::string& sql) override;
    void Begin(const void* owner, const std::string& table) override;
    void Commit() override;
    void Rollback() noexcept override;
    void RollbackToSavepoint() noexcept override;

private:
    const std::string& Prepare(const std::string& sql);
    void Abandon() noexcept;
    void Revive();

    pg_conn* m_connection { nullptr };
    std::string m_description;
    std::unordered_map<std::string, std::string> m_statements;
    std::size_t m_statementCount { 0 };
    std::vector<TSqlCell> m_cells;
};

// A double as PostgreSQL reads it back exactly: the shortest digits, or
// NaN, Infinity, -Infinity.
std::string PgRealText(double value);
