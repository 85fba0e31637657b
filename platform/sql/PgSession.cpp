// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/PgSession.h"

#include "rtl/NumberText.h"

#include <libpq-fe.h>

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace {

constexpr std::size_t MaxStatements = 128;

// How long a wait for the server's answer blocks before it tells the wait
// hook and looks for a cancel; and how long a cancel has to arrive before it
// goes again, as one that reaches the server before the statement is lost.
constexpr int WaitSliceMs = 20;
constexpr std::chrono::milliseconds CancelAgain { 500 };

// libpq's own messages run over several lines, indented; a message box or a
// log takes them better on one.
std::string OneLine(std::string_view text)
{
    std::string line;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (blank && (line.empty() || line.back() == ' '))
            continue;
        line += blank ? ' ' : c;
    }
    if (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

std::string ErrorText(PGconn* connection, const PGresult* result)
{
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!primary)
        return OneLine(result && *PQresultErrorMessage(result) ? PQresultErrorMessage(result)
                                                               : PQerrorMessage(connection));
    std::string text = primary;
    if (const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
        text += std::string(" (") + detail + ")";
    return text;
}

bool Succeeded(const PGresult* result)
{
    auto status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// A failure after which the connection is gone, with any transaction on it.
class EConnectionLost : public ESqlError {
public:
    using ESqlError::ESqlError;
};

// libpq says so only once it has read the end of the stream; before that the
// server's last words tell: a connection exception (class 08), or the
// session ended by a shutdown, a crash or an administrator (57P01 to 57P03).
bool ShowsConnectionGone(PGconn* connection, const PGresult* result)
{
    if (PQstatus(connection) == CONNECTION_BAD)
        return true;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (!state)
        return false;
    const std::string_view code = state;
    return code.starts_with("08") || code == "57P01" || code == "57P02" || code == "57P03";
}

// A statement stopped by the session's lock_timeout, or by a cancel (ours,
// or an administrator's pg_cancel_backend).
enum class TStop { None, LockTimeout, Cancelled };

TStop StopOf(const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (!state)
        return TStop::None;
    const std::string_view code = state;
    return code == "55P03" ? TStop::LockTimeout : code == "57014" ? TStop::Cancelled : TStop::None;
}

// lock_timeout takes a whole number of milliseconds, where 0 would mean no
// limit at all; not waiting at all is the least it has, a millisecond.
std::string LockTimeoutSetting(int milliseconds)
{
    return "SET lock_timeout TO " + std::to_string(std::max(milliseconds, 1));
}

} // namespace

void TPgSession::TClear::operator()(PGresult* result) const
{
    PQclear(result);
}

std::string PgRealText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    return ShortestPlainText(value);
}

// Three extra digits give every float in full on any server version; dates
// are read in ISO order.
constexpr const char* SessionSettings
    = "SET extra_float_digits TO 3; "
      "SET DateStyle TO 'ISO, YMD'; SET client_encoding TO 'UTF8'";

TPgSession::TPgSession(PGconn* connection, std::string description)
    : m_connection(connection)
    , m_description(std::move(description))
{
    Execute(SessionSettings);
}

void TPgSession::SetLockTimeout(int milliseconds)
{
    m_lockTimeout = milliseconds;
    Execute(LockTimeoutSetting(milliseconds));
}

TPgSession::~TPgSession()
{
    if (InTransaction())
        Rollback();
    // Statements prepared here live as long as the connection, which closes next.
}

// Waits until libpq holds the next result whole, in short slices, telling
// the wait hook at each and passing a cancel on to the server: libpq alone
// would block until the server answers, however long a lock holds it.
void TPgSession::AwaitResult()
{
    std::chrono::steady_clock::time_point cancelSent;
    bool cancelling = false;
    while (PQisBusy(m_connection)) {
        const int socket = PQsocket(m_connection);
        if (socket < 0)
            return;
        pollfd waiting { socket, POLLIN, 0 };
        const int ready = poll(&waiting, 1, WaitSliceMs);
        // A connection that failed is for PQgetResult to report.
        if ((ready < 0 && errno != EINTR) || (ready > 0 && !PQconsumeInput(m_connection)))
            return;
        TWaitScope::Tick(*this);
        if (!CancelRequested())
            continue;
        const auto now = std::chrono::steady_clock::now();
        if (!cancelling || now - cancelSent >= CancelAgain) {
            SendCancel();
            cancelSent = now;
            cancelling = true;
        }
    }
}

PGresult* TPgSession::NextResult()
{
    AwaitResult();
    return PQgetResult(m_connection);
}

// The results of what was sent, as PQexec gives them: the first failure, or
// else the last result; none when nothing came.
TPgSession::TResult TPgSession::Collect()
{
    TResult kept;
    while (PGresult* raw = NextResult()) {
        TResult result(raw);
        if (!kept || Succeeded(kept.get()))
            kept = std::move(result);
    }
    return kept;
}

TPgSession::TResult TPgSession::Exec(const char* sql)
{
    if (!PQsendQuery(m_connection, sql))
        return {};
    return Collect();
}

void TPgSession::SendCancel() noexcept
{
    if (PGcancel* cancel = PQgetCancel(m_connection)) {
        char message[256];
        PQcancel(cancel, message, sizeof message);
        PQfreeCancel(cancel);
    }
}

const std::string& TPgSession::Prepare(const std::string& sql)
{
    if (auto found = m_statements.find(sql); found != m_statements.end())
        return found->second;
    if (m_statements.size() >= MaxStatements) {
        Execute("DEALLOCATE ALL");
        m_statements.clear();
    }
    std::string name = "dbprogress_" + std::to_string(++m_statementCount);
    TStatementRun running(*this);
    TResult result;
    if (PQsendPrepare(m_connection, name.c_str(), sql.c_str(), 0, nullptr))
        result = Collect();
    if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        Raise(result.get());
    return m_statements.emplace(sql, std::move(name)).first->second;
}

void TPgSession::Abandon() noexcept
{
    // Outside a transaction the rest of a long result is cancelled rather than
    // read; inside one a cancel would end the transaction, so it is read out.
    if (!InTransaction())
        SendCancel();
    while (PGresult* rest = NextResult())
        PQclear(rest);
}

void TPgSession::Raise(const PGresult* result)
{
    if (const TStop stop = StopOf(result); stop != TStop::None)
        Stopped(stop == TStop::LockTimeout);
    std::string text = ErrorText(m_connection, result);
    if (!ShowsConnectionGone(m_connection, result))
        throw ESqlError(std::move(text));
    m_lost = true;
    // The server rolls back whatever transaction the connection had.
    m_transactionOwner = nullptr;
    throw EConnectionLost(std::move(text));
}

// An idle connection has nothing to read, unless the server closed it, as a
// restart does (its last words, then the end of the stream), or sent a
// notice; reading it lets libpq see which.
bool TPgSession::ClosedByServer()
{
    const int socket = PQsocket(m_connection);
    if (socket < 0)
        return true;
    pollfd waiting { socket, POLLIN, 0 };
    for (int reads = 0; reads < 8 && poll(&waiting, 1, 0) > 0; ++reads) {
        if (!PQconsumeInput(m_connection) || PQstatus(m_connection) == CONNECTION_BAD)
            return true;
    }
    return false;
}

// A server that went away and came back leaves the connection dead; the next
// piece of work outside a transaction connects anew, as nothing of a
// transaction outlives its connection anyway.
void TPgSession::Revive()
{
    if (m_lost || PQstatus(m_connection) == CONNECTION_BAD || ClosedByServer())
        Reconnect();
}

void TPgSession::Reconnect()
{
    m_lost = true;
    PQreset(m_connection);
    if (PQstatus(m_connection) != CONNECTION_OK)
        throw ESqlError(ErrorText(m_connection, nullptr));
    m_lost = false;
    m_statements.clear();
    Execute(SessionSettings);
    Execute(LockTimeoutSetting(m_lockTimeout));
}

// Each value as libpq takes it, a text; numbers written into numbers, which
// must not move while values point into them.
void TPgSession::TextValues(std::span<const TSqlParam> params, std::span<std::string> numbers,
    std::span<const char*> values) const
{
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto& param = params[i];
        values[i] = nullptr;
        switch (param.Kind) {
        case TSqlParam::TKind::Null:
            break;
        case TSqlParam::TKind::Integer:
            numbers[i] = std::to_string(param.Integer);
            values[i] = numbers[i].c_str();
            break;
        case TSqlParam::TKind::Real:
            numbers[i] = PgRealText(param.Real);
            values[i] = numbers[i].c_str();
            break;
        case TSqlParam::TKind::Text:
            if (param.Text.find('\0') != std::string::npos)
                throw ESqlError(std::string("a value is ") + ZeroByteFault);
            values[i] = param.Text.c_str();
            break;
        case TSqlParam::TKind::Blob:
            numbers[i] = PgByteaText(param.Text);
            values[i] = numbers[i].c_str();
            break;
        }
    }
}

long long TPgSession::Run(
    const std::string& sql, std::span<const TSqlParam> params, const TSqlRowSink& onRow)
{
    TStatementRun running(*this);
    if (!InTransaction())
        Revive();
    const std::string& name = Prepare(sql);
    std::vector<std::string> numbers(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    TextValues(params, numbers, values);
    if (!PQsendQueryPrepared(m_connection, name.c_str(), static_cast<int>(values.size()),
            values.data(), nullptr, nullptr, 0))
        Raise(nullptr);
    // One row at a time, so that a large table is never held whole by libpq.
    PQsetSingleRowMode(m_connection);

    long long changed = 0;
    m_rowsHandedOn = 0;
    // The first failure, kept for its words after the rest is read.
    TResult failure;
    try {
        while (PGresult* raw = NextResult()) {
            TResult result(raw);
            auto status = PQresultStatus(raw);
            if (status != PGRES_SINGLE_TUPLE && !Succeeded(raw)) {
                if (!failure)
                    failure = std::move(result);
                continue;
            }
            if (status != PGRES_SINGLE_TUPLE)
                changed = std::atoll(PQcmdTuples(raw));
            if (!onRow || failure)
                continue;
            for (int row = 0; row < PQntuples(raw); ++row) {
                ++m_rowsHandedOn;
                onRow(Cells(raw, row));
            }
        }
    } catch (...) {
        Abandon();
        throw;
    }
    if (failure)
        Raise(failure.get());
    return changed;
}

// The cells of a result's row, each value as its text; valid while the result is.
std::span<const TSqlCell> TPgSession::Cells(const PGresult* result, int row)
{
    const int columns = PQnfields(result);
    m_cells.resize(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        TSqlCell& cell = m_cells[static_cast<std::size_t>(i)];
        if (PQgetisnull(result, row, i)) {
            // No text of an earlier row, whose result is freed, stays behind.
            cell = {};
            continue;
        }
        cell.Kind = TSqlCell::TKind::Text;
        cell.Text
            = { PQgetvalue(result, row, i), static_cast<std::size_t>(PQgetlength(result, row, i)) };
    }
    return m_cells;
}

long long TPgSession::Read(
    const std::string& sql, std::span<const TSqlParam> params, const TSqlRowSink& onRow)
{
    if (InTransaction())
        return Run(sql, params, onRow);
    try {
        return Run(sql, params, onRow);
    } catch (const EConnectionLost&) {
        if (m_rowsHandedOn > 0)
            throw;
    }
    return Run(sql, params, onRow);
}

void TPgSession::Execute(const std::string& sql)
{
    TStatementRun running(*this);
    TResult result = Exec(sql.c_str());
    if (!result || !Succeeded(result.get()))
        Raise(result.get());
}

// The catalog queries name every function, operator and type with its
// schema, so that nothing another role made on the search path runs in
// their place, with this session's rights.
std::vector<TSqlTable> TPgSession::Tables()
{
    std::vector<TSqlTable> tables;
    // A table that another session drops while this one reads the catalog
    // is no longer visible, and pg_table_is_visible says NULL.
    Read("SELECT n.nspname, c.relname, c.oid::pg_catalog.int8, "
         "coalesce(pg_catalog.pg_table_is_visible(c.oid), false) "
         "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
         "ON n.oid OPERATOR(pg_catalog.=) c.relnamespace "
         "WHERE c.relkind OPERATOR(pg_catalog.=) ANY ('{r,p}'::pg_catalog.\"char\"[]) "
         "AND n.nspname OPERATOR(pg_catalog.<>) 'information_schema'::pg_catalog.name "
         "AND n.nspname::pg_catalog.text OPERATOR(pg_catalog.!~~) 'pg\\_%'::pg_catalog.text "
         "ORDER BY 1, 2",
        {}, [&](std::span<const TSqlCell> row) {
            tables.push_back({ std::string(row[0].Text), std::string(row[1].Text),
                static_cast<std::uint32_t>(std::stoul(std::string(row[2].Text))),
                row[3].Text == "t" });
        });
    return tables;
}

std::vector<TSqlColumn> TPgSession::Columns(const TSqlTable& table)
{
    std::vector<TSqlColumn> columns;
    // A domain is read as the type it is made on. A generated column (stored,
    // or virtual from PostgreSQL 18) and a GENERATED ALWAYS identity refuse a
    // value; one GENERATED BY DEFAULT takes one, as a serial does.
    TSqlParam oid { TSqlParam::TKind::Integer, table.Oid, 0, {} };
    Read("SELECT a.attname, coalesce(b.typname, t.typname), "
         "pg_catalog.format_type(a.atttypid, a.atttypmod), "
         "CASE WHEN t.typtype OPERATOR(pg_catalog.=) 'd'::pg_catalog.\"char\" "
         "THEN t.typtypmod ELSE a.atttypmod END, "
         "coalesce((SELECT k.n FROM pg_catalog.pg_index i CROSS JOIN LATERAL "
         "pg_catalog.unnest(i.indkey::pg_catalog.int2[]) WITH ORDINALITY AS k(attnum, n) "
         "WHERE i.indrelid OPERATOR(pg_catalog.=) a.attrelid AND i.indisprimary "
         "AND k.attnum OPERATOR(pg_catalog.=) a.attnum), 0), "
         "a.attgenerated OPERATOR(pg_catalog.<>) ''::pg_catalog.\"char\" "
         "OR a.attidentity OPERATOR(pg_catalog.=) 'a'::pg_catalog.\"char\" "
         "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t "
         "ON t.oid OPERATOR(pg_catalog.=) a.atttypid "
         "LEFT JOIN pg_catalog.pg_type b ON t.typtype OPERATOR(pg_catalog.=) "
         "'d'::pg_catalog.\"char\" "
         "AND b.oid OPERATOR(pg_catalog.=) t.typbasetype "
         "WHERE a.attrelid OPERATOR(pg_catalog.=) $1::pg_catalog.oid "
         "AND a.attnum OPERATOR(pg_catalog.>) 0::pg_catalog.int2 AND NOT a.attisdropped "
         "ORDER BY a.attnum",
        std::span(&oid, 1), [&](std::span<const TSqlCell> row) {
            TSqlColumn column;
            column.Name = std::string(row[0].Text);
            column.TypeName = std::string(row[1].Text);
            column.TypeText = std::string(row[2].Text);
            int modifier = std::stoi(std::string(row[3].Text));
            // A length is stored with the four bytes of a text's header.
            if ((column.TypeName == "varchar" || column.TypeName == "bpchar") && modifier >= 4)
                column.Length = modifier - 4;
            // A numeric's precision and scale are 16 bits each of the rest;
            // a negative scale (PostgreSQL 15) is left to seem too wide.
            if (column.TypeName == "numeric" && modifier >= 4) {
                column.Length = (modifier - 4) >> 16;
                column.Scale = (modifier - 4) & 0xFFFF;
            }
            column.KeyPosition = std::stoi(std::string(row[4].Text));
            column.Generated = row[5].Text == "t";
            columns.push_back(std::move(column));
        });
    return columns;
}

TPgPipelined TPgSession::RunPipeline(
    std::span<const TPgQueued> statements, const TPgPipelineRowSink& onRow)
{
    // Every kept statement is prepared before the pipeline starts, the cache
    // emptied first where it could not keep them all meanwhile; those it has
    // no room for even then go with their text, as a savepoint does, since a
    // Prepare would empty it of the names already taken.
    std::size_t unprepared = 0;
    for (const auto& statement : statements)
        unprepared += statement.Kept && !m_statements.contains(*statement.Sql);
    if (m_statements.size() + unprepared > MaxStatements) {
        Execute("DEALLOCATE ALL");
        m_statements.clear();
    }
    TStatementRun running(*this);
    std::vector<const char*> names(statements.size(), nullptr);
    std::size_t valueCount = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const std::string& sql = *statements[i].Sql;
        if (statements[i].Kept
            && (m_statements.size() < MaxStatements || m_statements.contains(sql)))
            names[i] = Prepare(sql).c_str();
        valueCount += statements[i].Params.size();
    }
    std::vector<std::string> numbers(valueCount);
    std::vector<const char*> values(valueCount);
    for (std::size_t i = 0, at = 0; i < statements.size(); at += statements[i++].Params.size())
        TextValues(
            statements[i].Params, std::span(numbers).subspan(at), std::span(values).subspan(at));

    if (!PQenterPipelineMode(m_connection))
        Raise(nullptr);
    // Whatever was sent is answered up to the synchronisation point, which
    // leaves the connection idle, to leave the pipeline.
    std::size_t queued = 0;
    for (std::size_t at = 0; queued < statements.size(); at += statements[queued++].Params.size()) {
        const TPgQueued& statement = statements[queued];
        const int count = static_cast<int>(statement.Params.size());
        const bool sent = names[queued]
            ? PQsendQueryPrepared(
                m_connection, names[queued], count, values.data() + at, nullptr, nullptr, 0)
            : PQsendQueryParams(m_connection, statement.Sql->c_str(), count, nullptr,
                values.data() + at, nullptr, nullptr, 0);
        if (!sent)
            break;
    }
    const std::string sendFailure
        = queued < statements.size() ? ErrorText(m_connection, nullptr) : "";
    if (!PQpipelineSync(m_connection) || PQstatus(m_connection) == CONNECTION_BAD)
        Raise(nullptr);

    TPgPipelined answered;
    answered.Changed.assign(statements.size(), 0);
    answered.FailedAt = statements.size();
    TStop stop = TStop::None;
    for (std::size_t at = 0;;) {
        TResult result(NextResult());
        if (!result) {
            if (PQstatus(m_connection) == CONNECTION_BAD)
                Raise(nullptr);
            // The end of one statement's answers.
            ++at;
            continue;
        }
        const auto status = PQresultStatus(result.get());
        if (status == PGRES_PIPELINE_SYNC)
            break;
        if (status == PGRES_PIPELINE_ABORTED)
            continue;
        // Single-row mode, which libpq may keep from the last Run's, splits a
        // statement's rows into results of their own before its last.
        const bool oneRow = status == PGRES_SINGLE_TUPLE;
        if (!oneRow && !Succeeded(result.get())) {
            if (ShowsConnectionGone(m_connection, result.get()))
                Raise(result.get());
            if (answered.FailedAt == statements.size()) {
                answered.FailedAt = at;
                answered.Failure = ErrorText(m_connection, result.get());
                stop = StopOf(result.get());
            }
            continue;
        }
        if (!oneRow)
            answered.Changed[at] = std::atoll(PQcmdTuples(result.get()));
        for (int row = 0; row < PQntuples(result.get()); ++row)
            onRow(at, Cells(result.get(), row));
    }
    PQexitPipelineMode(m_connection);
    // A lock waited for too long, or a cancel, ends the apply, not one change.
    if (stop != TStop::None)
        Stopped(stop == TStop::LockTimeout);
    if (queued < answered.FailedAt) {
        answered.FailedAt = queued;
        answered.Failure = sendFailure;
    }
    return answered;
}

void TPgSession::Begin(const void* owner, const std::string&)
{
    Revive();
    try {
        StartTransaction();
    } catch (const EConnectionLost&) {
        // Nothing began on a connection that was already gone.
        Reconnect();
        StartTransaction();
    }
    m_transactionOwner = owner;
}

// The transaction's id comes with its start, so that a commit whose reply
// is lost can be asked about.
void TPgSession::StartTransaction()
{
    TStatementRun running(*this);
    TResult result = Exec("BEGIN; SELECT pg_catalog.pg_current_xact_id()");
    if (!result || PQresultStatus(result.get()) != PGRES_TUPLES_OK
        || PQntuples(result.get()) != 1) {
        if (!ShowsConnectionGone(m_connection, result.get())) {
            const std::string text = ErrorText(m_connection, result.get());
            const TStop stop = StopOf(result.get());
            Exec("ROLLBACK");
            if (stop != TStop::None)
                Stopped(stop == TStop::LockTimeout);
            throw ESqlError(text);
        }
        Raise(result.get());
    }
    m_transactionId = PQgetvalue(result.get(), 0, 0);
}

void TPgSession::Commit()
{
    TStatementRun running(*this);
    TResult result = Exec("COMMIT");
    // Whatever it answers, the transaction is over.
    m_transactionOwner = nullptr;
    if (!result || !Succeeded(result.get())) {
        if (ShowsConnectionGone(m_connection, result.get()))
            return SettleLostCommit(ErrorText(m_connection, result.get()));
        Raise(result.get());
    }
    // A transaction that had failed answers a commit with a rollback.
    if (std::string_view(PQcmdStatus(result.get())) == "ROLLBACK")
        throw ESqlError("the transaction had failed and was rolled back");
}

// The server may have committed before its reply was lost, so a new
// connection asks how the transaction ended. One still in progress belongs
// to the old session, which the server ends as soon as it finds its client
// gone; it is asked again for a while, then given up as unknown.
void TPgSession::SettleLostCommit(const std::string& lost)
{
    const std::string what = "the connection was lost as the changes were committed (" + lost + ")";
    TSqlParam id { TSqlParam::TKind::Text, 0, 0, m_transactionId };
    std::string status;
    std::string askFailure;
    try {
        Reconnect();
        constexpr int MostAsks = 100;
        for (int asked = 0; asked < MostAsks; ++asked) {
            status.clear();
            Run("SELECT pg_catalog.pg_xact_status($1::pg_catalog.xid8)", std::span(&id, 1),
                [&](std::span<const TSqlCell> row) { status = row[0].Text; });
            if (status != "in progress")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } catch (const ESqlError& e) {
        askFailure = "; asking the database failed: " + e.Message();
    }
    if (status == "committed")
        return;
    if (status == "aborted")
        throw ESqlError(what + ", and the database rolled them back");
    throw ESqlError(what + ", and whether they were is unknown" + askFailure
        + "; a refresh shows what the database holds");
}

void TPgSession::Rollback() noexcept
{
    TSettling settling(*this);
    m_transactionOwner = nullptr;
    Exec("ROLLBACK");
}

void TPgSession::RollbackToSavepoint() noexcept
{
    TSettling settling(*this);
    Exec("ROLLBACK TO SAVEPOINT dbprogress_change");
    Exec("RELEASE SAVEPOINT dbprogress_change");
}
