// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ScratchDatabase.h"

#include "sql/SqlConnection.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

std::atomic<int> g_scratches { 0 };

std::string FirstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line))
        throw std::runtime_error("the PostgreSQL test server left no " + path);
    return line;
}

} // namespace

std::string BackendName(TBackend backend)
{
    return backend == TBackend::Sqlite ? "Sqlite" : "Postgres";
}

const TPgServer& PgServer()
{
    static const TPgServer server = [] {
        const char* state = std::getenv("DBPROGRESS_PG_SERVER");
        // Missing, the server is a failure, never a skip: the tests must run.
        if (!state || !*state)
            throw std::runtime_error("DBPROGRESS_PG_SERVER names no server; start one with "
                                     "tests/sql/pg-server start FOLDER and set it to FOLDER");
        const std::string folder = state;
        return TPgServer { FirstLine(folder + "/host"), FirstLine(folder + "/database"),
            FirstLine(folder + "/user"), FirstLine(folder + "/password-user"), folder + "/pgpass" };
    }();
    return server;
}

TScratchDatabase::TScratchDatabase(TBackend backend)
    : m_backend(backend)
    , m_qtName(QString("scratch.%1").arg(++g_scratches))
{
    if (backend == TBackend::Sqlite) {
        if (!m_folder.isValid())
            throw std::runtime_error("no scratch folder");
        m_databaseName = m_folder.filePath("test.db").toStdString();
        m_other = QSqlDatabase::addDatabase("QSQLITE", m_qtName);
        m_other.setDatabaseName(QString::fromStdString(m_databaseName));
    } else {
        const TPgServer& server = PgServer();
        m_databaseName = server.Database;
        m_schema = "test_" + std::to_string(getpid()) + "_" + std::to_string(g_scratches);
        m_other = QSqlDatabase::addDatabase("QPSQL", m_qtName);
        m_other.setHostName(QString::fromStdString(server.Host));
        m_other.setDatabaseName(QString::fromStdString(server.Database));
        m_other.setUserName(QString::fromStdString(server.User));
        m_other.setConnectOptions(QString::fromStdString("options=-csearch_path=" + m_schema));
    }
    if (!m_other.open())
        throw std::runtime_error(
            "the test's own connection failed: " + m_other.lastError().text().toStdString());
    if (backend == TBackend::Postgres) {
        // Dropping the schema at the end would otherwise list what went with it.
        Exec("SET client_min_messages TO warning");
        Exec("CREATE SCHEMA " + m_schema);
    }
}

TScratchDatabase::~TScratchDatabase()
{
    if (m_backend == TBackend::Postgres)
        QSqlQuery(m_other).exec(QString::fromStdString("DROP SCHEMA " + m_schema + " CASCADE"));
    m_other.close();
    m_other = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_qtName);
}

void TScratchDatabase::Configure(TSqlConnection& connection) const
{
    if (m_backend == TBackend::Sqlite) {
        connection.SetDriverName("QSQLITE");
        connection.SetDatabaseName(m_databaseName);
        return;
    }
    const TPgServer& server = PgServer();
    connection.SetDriverName("QPSQL");
    connection.SetHostName(server.Host);
    connection.SetDatabaseName(server.Database);
    connection.SetUserName(server.User);
    connection.SetConnectOptions("options=-csearch_path=" + m_schema);
}

void TScratchDatabase::Exec(const std::string& sql)
{
    QSqlQuery query(m_other);
    if (!query.exec(QString::fromStdString(sql)))
        ADD_FAILURE() << "the test's statement failed: " << sql << "\n"
                      << query.lastError().text().toStdString();
}

std::optional<std::string> TScratchDatabase::Scalar(const std::string& sql)
{
    QSqlQuery query(m_other);
    if (!query.exec(QString::fromStdString(sql))) {
        ADD_FAILURE() << "the test's query failed: " << sql << "\n"
                      << query.lastError().text().toStdString();
        return std::nullopt;
    }
    if (!query.next() || query.isNull(0))
        return std::nullopt;
    return query.value(0).toString().toStdString();
}
