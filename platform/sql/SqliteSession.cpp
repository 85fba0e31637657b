// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqliteSession.h"

#include "rtl/LowerAscii.h"
#include "rtl/TrimBlanks.h"
#include "sql/SqliteStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <thread>

namespace {

// So many kept statements are plenty for the shapes of one table's changes;
// beyond them the cache starts again rather than grow without end.
constexpr std::size_t MaxStatements = 128;

// A statement waiting for a lock looks again this often; one working tells
// the wait hook, and looks for a cancel, every so many of its steps.
constexpr std::chrono::milliseconds BusySlice { 10 };
constexpr int ProgressSteps = 4000;

// Leaves a statement reset however its run ends, so that it holds no lock.
// Its values stay bound, pointing at texts that may be gone, but every run
// binds all of them again before it steps.
class TResetOnExit {
public:
    explicit TResetOnExit(sqlite3_stmt* statement)
        : m_statement(statement)
    {
    }
    ~TResetOnExit() { sqlite3_reset(m_statement); }
    TResetOnExit(const TResetOnExit&) = delete;
    TResetOnExit& operator=(const TResetOnExit&) = delete;

private:
    sqlite3_stmt* m_statement;
};

// Words separated by one space, as the kind table writes a type's name.
std::string OneSpaced(std::string_view text)
{
    std::string spaced;
    bool blank = false;
    for (char c : text) {
        if (IsSqliteSpace(c)) {
            blank = true;
            continue;
        }
        if (blank && !spaced.empty())
            spaced += ' ';
        blank = false;
        spaced += c;
    }
    return spaced;
}

} // namespace

void ReadDeclaredType(std::string_view declared, TSqlColumn& column)
{
    column.TypeText = std::string(TrimBlanks(declared));
    column.Length = -1;
    column.Scale = -1;
    column.OddArguments = false;
    auto open = declared.find('(');
    column.TypeName = LowerAscii(OneSpaced(declared.substr(0, open)));
    if (open == std::string_view::npos)
        return;
    auto close = declared.find(')', open);
    if (close == std::string_view::npos || !TrimBlanks(declared.substr(close + 1)).empty()) {
        column.OddArguments = true;
        return;
    }
    // One number, a length or a precision, or two, a precision and a scale.
    auto arguments = declared.substr(open + 1, close - open - 1);
    auto comma = arguments.find(',');
    auto number = [&](std::string_view text) {
        text = TrimBlanks(text);
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0) {
            column.OddArguments = true;
            return -1;
        }
        return value;
    };
    column.Length = number(arguments.substr(0, comma));
    if (comma != std::string_view::npos)
        column.Scale = number(arguments.substr(comma + 1));
}

// The busy handler takes the place of the one Qt's QSQLITE_BUSY_TIMEOUT
// sets, so that a wait for a lock can be cancelled and watched.
TSqliteSession::TSqliteSession(sqlite3* handle, std::string description)
    : m_handle(handle)
    , m_description(std::move(description))
{
    sqlite3_busy_handler(m_handle, OnBusy, this);
    sqlite3_progress_handler(m_handle, ProgressSteps, OnProgress, this);
}

TSqliteSession::~TSqliteSession()
{
    if (InTransaction())
        Rollback();
    FinalizeAll();
    // Qt closes the handle later, when this session is gone.
    sqlite3_busy_handler(m_handle, nullptr, nullptr);
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

void TSqliteSession::SetLockTimeout(int milliseconds)
{
    m_lockTimeout = std::chrono::milliseconds(milliseconds);
}

void TSqliteSession::Interrupt() noexcept
{
    sqlite3_interrupt(m_handle);
}

int TSqliteSession::OnBusy(void* context, int count) noexcept
{
    auto& session = *static_cast<TSqliteSession*>(context);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        session.m_busySince = now;
    TWaitScope::Tick(session);
    const auto waited = now - session.m_busySince;
    if (session.CancelRequested() || waited >= session.m_lockTimeout)
        return 0;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(BusySlice, session.m_lockTimeout - waited));
    return 1;
}

int TSqliteSession::OnProgress(void* context) noexcept
{
    auto& session = *static_cast<TSqliteSession*>(context);
    TWaitScope::Tick(session);
    return session.CancelRequested() ? 1 : 0;
}

void TSqliteSession::FinalizeAll() noexcept
{
    for (auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    m_statements.clear();
    m_lastStatement = nullptr;
}

// A lock held too long and a cancel (which ends a busy wait as well) each
// have their own words; they end the transaction the statement ran in.
void TSqliteSession::Raise()
{
    const int code = sqlite3_errcode(m_handle) & 0xff;
    if (code == SQLITE_INTERRUPT || (code == SQLITE_BUSY && CancelRequested()))
        Stopped(false);
    if (code == SQLITE_BUSY)
        Stopped(true);
    throw ESqlError(sqlite3_errmsg(m_handle));
}

sqlite3_stmt* TSqliteSession::Prepare(const std::string& sql)
{
    if (m_lastStatement && m_lastStatement->first == sql)
        return m_lastStatement->second;
    if (auto found = m_statements.find(sql); found != m_statements.end()) {
        m_lastStatement = &*found;
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(
            m_handle, sql.c_str(), static_cast<int>(sql.size()) + 1, &statement, &tail)
        != SQLITE_OK)
        Raise();
    if (!statement)
        throw ESqlError("the statement is empty");
    if (tail && !std::all_of(tail, sql.c_str() + sql.size(), IsSqliteSpace)) {
        sqlite3_finalize(statement);
        throw ESqlError("only one statement runs at a time");
    }
    if (m_statements.size() >= MaxStatements) {
        m_lastStatement = nullptr;
        std::erase_if(m_statements, [](auto& entry) {
            // One still stepping belongs to a run in progress.
            if (sqlite3_stmt_busy(entry.second))
                return false;
            sqlite3_finalize(entry.second);
            return true;
        });
    }
    m_lastStatement = &*m_statements.emplace(sql, statement).first;
    return statement;
}

long long TSqliteSession::Run(
    const std::string& sql, std::span<const TSqlParam> params, const TSqlRowSink& onRow)
{
    TStatementRun running(*this);
    sqlite3_stmt* statement = Prepare(sql);
    TResetOnExit reset(statement);
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) != params.size())
        throw ESqlError("the statement takes "
            + std::to_string(sqlite3_bind_parameter_count(statement)) + " values, not "
            + std::to_string(params.size()));
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto& param = params[i];
        int index = static_cast<int>(i) + 1;
        int result = SQLITE_OK;
        switch (param.Kind) {
        case TSqlParam::TKind::Null:
            result = sqlite3_bind_null(statement, index);
            break;
        case TSqlParam::TKind::Integer:
            result = sqlite3_bind_int64(statement, index, param.Integer);
            break;
        case TSqlParam::TKind::Real:
            result = sqlite3_bind_double(statement, index, param.Real);
            break;
        case TSqlParam::TKind::Text:
            // The value outlives the run, which the reset ends.
            result = sqlite3_bind_text64(
                statement, index, param.Text.data(), param.Text.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
        case TSqlParam::TKind::Blob:
            result = sqlite3_bind_blob64(
                statement, index, param.Text.data(), param.Text.size(), SQLITE_STATIC);
            break;
        }
        if (result != SQLITE_OK)
            Raise();
    }

    const int columns = sqlite3_column_count(statement);
    m_cells.resize(static_cast<std::size_t>(columns));
    for (;;) {
        int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            // Some failures end the transaction with them: a trigger's
            // RAISE(ROLLBACK), an ON CONFLICT ROLLBACK, a full disk.
            if (InTransaction() && sqlite3_get_autocommit(m_handle))
                m_transactionOwner = nullptr;
            Raise();
        }
        // Read through each column's value, which spares the checks that
        // every sqlite3_column_ call makes again; the values are read here,
        // on the connection's own thread, before the next step.
        for (int i = 0; i < columns; ++i) {
            TSqlCell& cell = m_cells[static_cast<std::size_t>(i)];
            sqlite3_value* value = sqlite3_column_value(statement, i);
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER:
                cell.Kind = TSqlCell::TKind::Integer;
                cell.Integer = sqlite3_value_int64(value);
                break;
            case SQLITE_FLOAT:
                cell.Kind = TSqlCell::TKind::Real;
                cell.Real = sqlite3_value_double(value);
                break;
            case SQLITE_TEXT: {
                cell.Kind = TSqlCell::TKind::Text;
                auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                cell.Text = { text, static_cast<std::size_t>(sqlite3_value_bytes(value)) };
                break;
            }
            case SQLITE_BLOB: {
                cell.Kind = TSqlCell::TKind::Blob;
                auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
                cell.Text = { bytes, static_cast<std::size_t>(sqlite3_value_bytes(value)) };
                break;
            }
            default:
                cell = {};
                break;
            }
        }
        if (onRow)
            onRow(m_cells);
    }
    return sqlite3_changes64(m_handle);
}

void TSqliteSession::Execute(const std::string& sql)
{
    TStatementRun running(*this);
    char* message = nullptr;
    const int result = sqlite3_exec(m_handle, sql.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(m_handle);
        sqlite3_free(message);
        const int code = result & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_INTERRUPT)
            Stopped(code == SQLITE_BUSY && !CancelRequested());
        throw ESqlError(text);
    }
}

std::vector<TSqlTable> TSqliteSession::Tables()
{
    std::vector<TSqlTable> tables;
    const std::string ordinary = "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT "
                                 "LIKE 'sqlite\\_%' ESCAPE '\\'";
    // Which have a rowid only SQLite 3.37 and later tell; before, none is read back by one.
    try {
        Run("SELECT s.name, coalesce(l.type = 'table' AND l.wr = 0, 0) FROM (" + ordinary
                + ") AS s LEFT JOIN pragma_table_list AS l ON l.schema = 'main' AND l.name = "
                  "s.name",
            {}, [&](std::span<const TSqlCell> row) {
                tables.push_back({ "", std::string(row[0].Text), 0, true, row[1].Integer != 0 });
            });
        return tables;
    } catch (const ESqlError&) {
        tables.clear();
    }
    Run(ordinary, {}, [&](std::span<const TSqlCell> row) {
        tables.push_back({ "", std::string(row[0].Text), 0, true });
    });
    return tables;
}

std::vector<TSqlColumn> TSqliteSession::Columns(const TSqlTable& table)
{
    std::vector<TSqlColumn> columns;
    TSqlParam name { TSqlParam::TKind::Text, 0, 0, table.Name };
    auto read = [&](const std::string& sql) {
        columns.clear();
        Run(sql, std::span(&name, 1), [&](std::span<const TSqlCell> row) {
            TSqlColumn column;
            column.Name = std::string(row[0].Text);
            ReadDeclaredType(row[1].Text, column);
            column.KeyPosition = static_cast<int>(row[2].Integer);
            column.Generated = row[3].Integer != 0;
            columns.push_back(std::move(column));
        });
    };
    // Only pragma_table_xinfo lists generated columns (hidden 2 when virtual,
    // 3 when stored); a virtual table's hidden columns (1) are no fields.
    // SQLite before 3.26 has no pragma_table_xinfo, and before 3.31 no
    // generated columns.
    try {
        read("SELECT name, type, pk, hidden IN (2, 3) FROM pragma_table_xinfo(?1) WHERE hidden "
             "<> 1 ORDER BY cid");
    } catch (const ESqlError&) {
        read("SELECT name, type, pk, 0 FROM pragma_table_info(?1) ORDER BY cid");
    }
    // A primary key of one column that needs no index of its own is the rowid.
    auto keyed = [](const TSqlColumn& column) { return column.KeyPosition > 0; };
    if (table.Rowid && std::ranges::count_if(columns, keyed) == 1) {
        bool indexed = false;
        Run("SELECT 1 FROM pragma_index_list(?1) WHERE origin = 'pk'", std::span(&name, 1),
            [&](std::span<const TSqlCell>) { indexed = true; });
        std::ranges::find_if(columns, keyed)->Rowid = !indexed;
    }
    for (auto& column : columns) {
        if (column.TypeText.empty())
            column.TypeName = UntypedKind(table, column);
    }
    return columns;
}

// An untyped column keeps every value as it was given, so its kind is that
// of the values it holds: texts if any (other values are then refused when
// read), else blobs, else reals, else integers; a text for a column that holds none.
std::string TSqliteSession::UntypedKind(const TSqlTable& table, const TSqlColumn& column)
{
    const std::string quoted = QuoteIdentifier(column.Name);
    std::vector<std::string> kinds;
    Run("SELECT DISTINCT typeof(" + quoted + ") FROM " + TableName(table) + " WHERE " + quoted
            + " IS NOT NULL",
        {}, [&](std::span<const TSqlCell> row) { kinds.emplace_back(row[0].Text); });
    for (const char* kind : { "text", "blob", "real", "integer" }) {
        if (std::ranges::find(kinds, kind) != kinds.end())
            return kind;
    }
    return "text";
}

void TSqliteSession::Begin(const void* owner, const std::string& table)
{
    // A read-only database, like a busy one, fails here, before any change is
    // sent, rather than at each change in turn; taking the write lock at once
    // makes a busy one wait here.
    if (sqlite3_db_readonly(m_handle, "main") == 1)
        throw ESqlError(sqlite3_errstr(SQLITE_READONLY));
    Execute("BEGIN IMMEDIATE");
    // Read under the write lock, so that no one changes the schema before the commit.
    try {
        ReadSchema(table);
    } catch (const ESqlError&) {
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    m_transactionOwner = owner;
}

// A failing statement is undone by SQLite itself, triggers and all, except
// under a FAIL or IGNORE resolution, which keeps what it did before the
// failure; either may stand in a table's constraint or in a trigger, of this
// table or of another that a trigger reaches. A word matched in a name or a
// text only keeps the savepoints.
//
// A row holds what its change sent unless a trigger on the table, a generated
// column, or the action of a foreign key to the table (which may be the
// table's own, or lead to a trigger) changes it afterwards. SQLite before
// 3.26 has no pragma_table_xinfo; there every change is read back.
void TSqliteSession::ReadSchema(const std::string& table)
{
    const std::string mayKeep = "EXISTS (SELECT 1 FROM sqlite_schema WHERE sql LIKE '%fail%' OR "
                                "sql LIKE '%ignore%') OR EXISTS (SELECT 1 FROM sqlite_temp_schema "
                                "WHERE sql LIKE '%fail%' OR sql LIKE '%ignore%')";
    TSqlParam name { TSqlParam::TKind::Text, 0, 0, table };
    bool mayKeepPart = true;
    bool rowsChange = true;
    try {
        Run("SELECT " + mayKeep
                + ", EXISTS (SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 "
                  "COLLATE NOCASE) OR EXISTS (SELECT 1 FROM sqlite_temp_schema WHERE type = "
                  "'trigger' AND tbl_name = ?1 COLLATE NOCASE) OR EXISTS (SELECT 1 FROM "
                  "pragma_table_xinfo(?1) WHERE hidden IN (2, 3)) OR EXISTS (SELECT 1 FROM "
                  "sqlite_schema AS s, pragma_foreign_key_list(s.name) AS f WHERE s.type = "
                  "'table' AND f.\"table\" = ?1 COLLATE NOCASE AND (f.on_update NOT IN ('NO "
                  "ACTION', 'RESTRICT') OR f.on_delete NOT IN ('NO ACTION', 'RESTRICT')))",
            std::span(&name, 1), [&](std::span<const TSqlCell> row) {
                mayKeepPart = row[0].Integer != 0;
                rowsChange = row[1].Integer != 0;
            });
    } catch (const ESqlError&) {
        Run("SELECT " + mayKeep, {},
            [&](std::span<const TSqlCell> row) { mayKeepPart = row[0].Integer != 0; });
    }
    m_statementsUndoThemselves = !mayKeepPart;
    m_rowsHoldWhatIsSent = !rowsChange;
}

void TSqliteSession::Commit()
{
    // A commit that fails while others read leaves the transaction open, to
    // be rolled back.
    Execute("COMMIT");
    m_transactionOwner = nullptr;
}

void TSqliteSession::Rollback() noexcept
{
    TSettling settling(*this);
    m_transactionOwner = nullptr;
    if (!sqlite3_get_autocommit(m_handle))
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

// A change that needs a savepoint needs it each time, so its statements are
// prepared once, like the changes' own, rather than parsed each time.
void TSqliteSession::Savepoint()
{
    Run("SAVEPOINT dbprogress_change", {}, {});
}

void TSqliteSession::ReleaseSavepoint()
{
    Run("RELEASE SAVEPOINT dbprogress_change", {}, {});
}

void TSqliteSession::RollbackToSavepoint() noexcept
{
    TSettling settling(*this);
    try {
        Run("ROLLBACK TO SAVEPOINT dbprogress_change", {}, {});
        Run("RELEASE SAVEPOINT dbprogress_change", {}, {});
    } catch (const ESqlError&) {
        // The transaction has ended with its savepoint; the apply's commit says so.
    }
}

std::int64_t TSqliteSession::LastInsertRowid() const
{
    return sqlite3_last_insert_rowid(m_handle);
}
