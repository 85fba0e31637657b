// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// A throwaway PostgreSQL server for one benchmark, started with the tests'
// pg-server script on a unix socket and stopped when the process exits,
// also through exit() on a failure or by an exception nothing caught. Its
// folder is the same for every run, so that a server left by an
// interrupted run is stopped by the next start.

#include "Orders.h"

#include <libpq-fe.h>

#include <string>

struct TPgServer {
    std::string Host;
    std::string Database;
    std::string User;
};

// Starts the server once; exits on failure.
const TPgServer& StartPgServer();

// The orders table on the server, as a TOrdersTable reaches it.
TOrdersPlace PgPlace(const TPgServer& server);

// A raw libpq connection; exits on failure, as does each statement.
class TPgConnection {
public:
    explicit TPgConnection(const TPgServer& server);
    ~TPgConnection() { PQfinish(m_connection); }
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    PGconn* Handle() const { return m_connection; }
    void Exec(const std::string& sql);
    long long Scalar(const std::string& sql);
    void Prepare(const char* name, const char* sql);

private:
    PGconn* m_connection { nullptr };
};

// Exits, with libpq's words, unless result has the status wanted; frees it.
void ExpectPg(PGresult* result, ExecStatusType wanted, PGconn* connection);

// A new orders table holding count orders.
void MakePgOrders(TPgConnection& connection, int count);
