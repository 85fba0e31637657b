// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// A database of a test's own on each driver: an SQLite file in a scratch
// folder, or a schema of its own on the PostgreSQL server that tests/sql/
// pg-server started (the folder DBPROGRESS_PG_SERVER names). Statements of
// the test's own go through a second Qt connection, as another user's would.

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

class TSqlConnection;

enum class TBackend { Sqlite, Postgres };

// "Sqlite" or "Postgres", as the tests' names carry it.
std::string BackendName(TBackend backend);

// How gtest shows a backend among a test's parameters.
inline void PrintTo(TBackend backend, std::ostream* out)
{
    *out << BackendName(backend);
}

// What the server's start left for the tests in DBPROGRESS_PG_SERVER's folder.
struct TPgServer {
    std::string Host;
    std::string Database;
    std::string User;
    std::string PasswordUser;
    std::string PasswordFile;
};
// Raises std::runtime_error, failing the test, when no server was started.
const TPgServer& PgServer();

class TScratchDatabase {
public:
    explicit TScratchDatabase(TBackend backend);
    ~TScratchDatabase();
    TScratchDatabase(const TScratchDatabase&) = delete;
    TScratchDatabase& operator=(const TScratchDatabase&) = delete;

    TBackend Backend() const { return m_backend; }
    // The SQLite file or the PostgreSQL database.
    const std::string& DatabaseName() const { return m_databaseName; }
    // PostgreSQL's schema of the test's own, which the connections search.
    const std::string& Schema() const { return m_schema; }
    // Points connection at this database.
    void Configure(TSqlConnection& connection) const;

    // Runs one statement as another user; fails the test when it fails.
    void Exec(const std::string& sql);
    // The first column of the first row as text; none for no row or NULL.
    std::optional<std::string> Scalar(const std::string& sql);
    // Picks the statement written for this database's driver.
    const std::string& Pick(const std::string& sqlite, const std::string& postgres) const
    {
        return m_backend == TBackend::Sqlite ? sqlite : postgres;
    }
    // The other user's own connection, to hold a transaction open.
    QSqlDatabase& Other() { return m_other; }

private:
    TBackend m_backend;
    QTemporaryDir m_folder;
    std::string m_databaseName;
    std::string m_schema;
    QString m_qtName;
    QSqlDatabase m_other;
};
