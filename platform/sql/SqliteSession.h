// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "sql/SqlSession.h"

#include <chrono>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// Statements on the sqlite3 handle of Qt's QSQLITE driver, which stays the
// connection's owner: it opens and closes the handle.
class TSqliteSession final : public TSqlSession {
public:
    TSqliteSession(sqlite3* handle, std::string description);
    ~TSqliteSession() override;
    TSqliteSession(const TSqliteSession&) = delete;
    TSqliteSession& operator=(const TSqliteSession&) = delete;

    TSqlDialect Dialect() const override { return TSqlDialect::SQLite; }
    const std::string& Description() const override { return m_description; }
    void SetLockTimeout(int milliseconds) override;
    std::vector<TSqlTable> Tables() override;
    std::vector<TSqlColumn> Columns(const TSqlTable& table) override;
    std::vector<std::string> RequiredColumns(const TSqlTable& table) override;
    std::string WhyReadOnly(const TSqlTable& table) override;
    long long Run(const std::string& sql, std::span<const TSqlParam> params,
        const TSqlRowSink& onRow) override;
    void Execute(const std::string& sql) override;
    void Begin(const void* owner, const std::string& table) override;
    void Commit() override;
    void Rollback() noexcept override;
    bool StatementsUndoThemselves() const override { return m_statementsUndoThemselves; }
    void Savepoint() override;
    void ReleaseSavepoint() override;
    void RollbackToSavepoint() noexcept override;
    std::int64_t LastInsertRowid() const override;
    bool RowsHoldWhatIsSent() const override { return m_rowsHoldWhatIsSent; }

    std::string Placeholder(std::size_t index) const override;
    std::string TableName(const TSqlTable& table) const override;
    void Describe(const TSqlColumn& column, TSqlField& field) const override;
    std::string CompareExpression(const TSqlField& field) const override;
    std::optional<bool> CellBoolean(const TSqlCell& cell) const override;
    double CellDateTime(
        const TSqlField& field, const TSqlCell& cell, std::string_view owner) const override;
    void BindBoolean(bool value, TSqlParam& out) const override;
    void BindDateTime(const TSqlField& field, double value, bool compare, std::string_view owner,
        TSqlParam& out) const override;
    bool StoresAsSent(const TSqlField& field, const TSqlParam& bound, const TFieldValue& value,
        TFieldValue& scratch) const override;

protected:
    std::string_view LockedByOthers() const override { return "table"; }
    void Interrupt() noexcept override;

private:
    static int OnBusy(void* session, int count) noexcept;
    static int OnProgress(void* session) noexcept;
    sqlite3_stmt* Prepare(const std::string& sql);
    [[noreturn]] void Raise();
    void ReadSchema(const std::string& table);
    std::string UntypedKind(const TSqlTable& table, const TSqlColumn& column);
    void FinalizeAll() noexcept;

    sqlite3* m_handle { nullptr };
    std::string m_description;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
    // The one last prepared, which an apply's next change most often runs again.
    const std::pair<const std::string, sqlite3_stmt*>* m_lastStatement { nullptr };
    std::vector<TSqlCell> m_cells;
    bool m_statementsUndoThemselves { false };
    bool m_rowsHoldWhatIsSent { false };
    std::chrono::milliseconds m_lockTimeout { 0 };
    // When the busy handler began waiting for the lock it waits for now.
    std::chrono::steady_clock::time_point m_busySince;
};

// Reads an SQLite declared type, "VARCHAR(40)" or "unsigned big int", into
// the column's TypeName, TypeText, Length and OddArguments.
void ReadDeclaredType(std::string_view declared, TSqlColumn& column);
