// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// What the provider asks of an open database: its tables and columns as its
// own catalog reports them, and statements run with bound values. Qt SQL
// opens the connection; statements then go through the driver's own handle
// (sqlite3 or libpq), because Qt's PostgreSQL driver writes bound values
// into the statement's text and Qt's metadata queries splice table names in.

#include "db/FieldType.h"
#include "rtl/Exception.h"
#include "rtl/WaitHook.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TSqlDialect { SQLite, PostgreSQL };

// A failure as the database reported it; whoever asked adds what it was doing.
class ESqlError : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// A statement that waited longer than the connection's LockTimeout for a
// lock another session holds. Like a cancel, it ends the transaction it ran
// in: the session has rolled it back.
class ESqlLockTimeout : public ESqlError {
public:
    // What was locked, as the message names it: "record" or "table".
    explicit ESqlLockTimeout(std::string_view locked = "record");
};

// A statement that Cancel stopped.
class ESqlCancelled : public ESqlError {
public:
    ESqlCancelled();
};

// One value of a result row, valid while the row is being handed on. SQLite
// gives its storage class; PostgreSQL gives every value as its text.
struct TSqlCell {
    enum class TKind : unsigned char { Null, Integer, Real, Text, Blob };
    TKind Kind { TKind::Null };
    std::int64_t Integer { 0 };
    double Real { 0 };
    // The text or the bytes of a blob.
    std::string_view Text;
};

// A value bound to a statement; Text holds a blob's bytes too.
struct TSqlParam {
    enum class TKind : unsigned char { Null, Integer, Real, Text, Blob };
    TKind Kind { TKind::Null };
    std::int64_t Integer { 0 };
    double Real { 0 };
    std::string Text;
};

// A table as the database's catalog names it. Visible is true when its bare
// name reaches it (SQLite's main tables; PostgreSQL's on the search path).
struct TSqlTable {
    std::string Schema;
    std::string Name;
    std::uint32_t Oid { 0 };
    bool Visible { true };
    // An SQLite table with a rowid, by which a row just inserted is read back.
    bool Rowid { false };
};

// A column as the catalog declares it.
struct TSqlColumn {
    std::string Name;
    // The type's name without arguments, in lower case, for the kind table:
    // SQLite's declared name ("varchar"), PostgreSQL's catalog name ("int4").
    std::string TypeName;
    // The type as the database writes it, for messages: "VARCHAR(40)", "numeric(10,2)".
    std::string TypeText;
    // The declared length of a text, or the precision of a decimal; -1 when
    // none was given.
    int Length { -1 };
    // A decimal's declared scale, its digits after the point; -1 when none was given.
    int Scale { -1 };
    // True when the declaration has arguments this reading does not understand.
    bool OddArguments { false };
    // Its place in the primary key, from 1; 0 when it is not part of it.
    int KeyPosition { 0 };
    // Another name for an SQLite table's rowid: its INTEGER PRIMARY KEY.
    bool Rowid { false };
    // The database computes every value and refuses one given: a generated
    // column, or PostgreSQL's GENERATED ALWAYS identity.
    bool Generated { false };
};

using TSqlRowSink = std::function<void(std::span<const TSqlCell>)>;

struct TSqlField;

class TSqlSession : public TCancellable {
public:
    virtual ~TSqlSession() = default;

    // Stops the statement running now, from any thread; between statements,
    // and while a transaction is being rolled back, it does nothing.
    void Cancel() noexcept override;
    // How long a statement waits for a lock another session holds, in
    // milliseconds, 0 for not at all.
    virtual void SetLockTimeout(int milliseconds) = 0;

    // Which rows of the column kinds' table serve this database.
    virtual TSqlDialect Dialect() const = 0;
    // "QSQLITE database orders.db", for messages.
    virtual const std::string& Description() const = 0;

    virtual std::vector<TSqlTable> Tables() = 0;
    virtual std::vector<TSqlColumn> Columns(const TSqlTable& table) = 0;
    // The names of the table's columns that refuse an empty value and get
    // none of their own: NOT NULL, without a default or an identity. Whether
    // a column is a rowid or generated the caller knows from Columns.
    virtual std::vector<std::string> RequiredColumns(const TSqlTable& table) = 0;
    // Why this session may not change the table's rows, in words that follow
    // "Cannot modify table T: "; empty where it may insert, update and delete.
    virtual std::string WhyReadOnly(const TSqlTable& table) = 0;

    // Runs one statement with its values bound, handing each result row to
    // onRow; returns the number of rows it changed. Statements are prepared
    // once per text and kept for the next run. A failure raises
    // EDatabaseError with the database's message.
    virtual long long Run(
        const std::string& sql, std::span<const TSqlParam> params, const TSqlRowSink& onRow)
        = 0;
    // Runs a statement of the library's own that changes nothing, as Run
    // does. Outside a transaction, one that finds the connection gone before
    // it hands on a row runs once more on a new connection; a statement of
    // the program's own may have changed something before the reply was
    // lost, so Run never sends it twice.
    virtual long long Read(
        const std::string& sql, std::span<const TSqlParam> params, const TSqlRowSink& onRow)
    {
        return Run(sql, params, onRow);
    }
    // Runs statements that take no values: transaction control, scripts.
    virtual void Execute(const std::string& sql) = 0;

    // The one transaction of an apply to the table of that name (as the
    // catalog spells it), with a savepoint around each change. The session
    // remembers who began it, so that no one else sends into it.
    virtual void Begin(const void* owner, const std::string& table) = 0;
    // Ends the transaction. A commit whose reply is lost is not guessed at:
    // where the database can tell, it returns when the transaction was
    // committed, and raises otherwise, saying whether it was rolled back or
    // its outcome is unknown.
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;
    bool InTransaction() const { return m_transactionOwner != nullptr; }
    bool InTransactionOf(const void* owner) const { return m_transactionOwner == owner; }

    // Whether a statement that fails leaves nothing of itself behind, so that
    // a change of one statement reaching at most one row needs no savepoint.
    // Not on PostgreSQL, where any failure aborts the whole transaction.
    virtual bool StatementsUndoThemselves() const { return false; }
    virtual void Savepoint() { Execute("SAVEPOINT dbprogress_change"); }
    virtual void ReleaseSavepoint() { Execute("RELEASE SAVEPOINT dbprogress_change"); }
    virtual void RollbackToSavepoint() noexcept = 0;
    // Whether nothing but a change's own statement changes a row of the
    // apply's table: no trigger, no generated column, no foreign key's
    // action. Then a row holds what it was sent, where its columns store it
    // as it is bound. Only SQLite tells; elsewhere every change is read back.
    virtual bool RowsHoldWhatIsSent() const { return false; }
    // The rowid of the row the last INSERT made; SQLite's alone.
    virtual std::int64_t LastInsertRowid() const { return 0; }

    // The database's own ways with SQL and values, each answered by its
    // session alone. The placeholder of the index-th value (from 1).
    virtual std::string Placeholder(std::size_t index) const = 0;
    // The table's name in a statement.
    virtual std::string TableName(const TSqlTable& table) const = 0;
    // What the database's column is beyond its kind: SQLite's affinity.
    virtual void Describe(
        [[maybe_unused]] const TSqlColumn& column, [[maybe_unused]] TSqlField& field) const
    {
    }
    // What a result row gives for the field; by default the column itself.
    virtual std::string SelectExpression(const TSqlField& field) const;
    // What a WHERE clause compares with an unchanged value's CompareParam;
    // by default the column itself.
    virtual std::string CompareExpression(const TSqlField& field) const;
    // A cell as a whole number, a float or a yes/no; none where it holds
    // another kind of value. By default numbers come as the numbers they are.
    virtual std::optional<std::int64_t> CellInteger(const TSqlCell& cell) const;
    virtual std::optional<double> CellReal(const TSqlCell& cell) const;
    virtual std::optional<bool> CellBoolean(const TSqlCell& cell) const = 0;
    // A cell's binary data; none where it holds another kind of value. By
    // default a blob's bytes.
    virtual std::optional<std::string_view> CellBytes(
        const TSqlCell& cell, std::string& scratch) const;
    // The field's date-time in a cell; raises, naming the field, for one that is none.
    virtual double CellDateTime(
        const TSqlField& field, const TSqlCell& cell, std::string_view owner) const = 0;
    virtual void BindBoolean(bool value, TSqlParam& out) const = 0;
    // Binds a date-time, to store or to compare with the column's
    // CompareExpression; raises, naming the field, for one the column cannot take.
    virtual void BindDateTime(const TSqlField& field, double value, bool compare,
        std::string_view owner, TSqlParam& out) const = 0;
    // Refuses a text the database cannot store; by default none.
    virtual void CheckText([[maybe_unused]] const TSqlField& field,
        [[maybe_unused]] std::string_view text, [[maybe_unused]] std::string_view owner) const
    {
    }
    // Whether the column stores what was bound for value as it is, so that
    // reading it gives value again, bit for bit; scratch is overwritten.
    // Where the database does not tell, never.
    virtual bool StoresAsSent([[maybe_unused]] const TSqlField& field,
        [[maybe_unused]] const TSqlParam& bound, [[maybe_unused]] const TFieldValue& value,
        [[maybe_unused]] TFieldValue& scratch) const
    {
        return false;
    }

protected:
    // One statement's run, from its start to its end: what Cancel reaches,
    // and a wait the wait hook hears of. Runs nest; a cancel reaches them all.
    class TStatementRun {
    public:
        explicit TStatementRun(TSqlSession& session);
        ~TStatementRun();
        TStatementRun(const TStatementRun&) = delete;
        TStatementRun& operator=(const TStatementRun&) = delete;

    private:
        TSqlSession& m_session;
        TWaitScope m_wait;
    };
    // Where Cancel cannot reach: a rollback, which must not be stopped halfway.
    class TSettling {
    public:
        explicit TSettling(TSqlSession& session);
        ~TSettling();
        TSettling(const TSettling&) = delete;
        TSettling& operator=(const TSettling&) = delete;

    private:
        TSqlSession& m_session;
        bool m_was;
    };

    bool CancelRequested() const { return m_cancelRequested.load(std::memory_order_relaxed); }
    // What another session's lock covers, as a lock timeout's message names
    // it: by default a record; SQLite locks no less than the whole file.
    virtual std::string_view LockedByOthers() const { return "record"; }
    // Tells the database to stop at once, where it can be told from another
    // thread; called under the lock that keeps the session alive meanwhile.
    virtual void Interrupt() noexcept { }
    // Raises the stop, a lock timeout or a cancel, after rolling back the
    // transaction the statement ran in.
    [[noreturn]] void Stopped(bool lockTimedOut);

    const void* m_transactionOwner { nullptr };

private:
    std::mutex m_runLock;
    int m_runDepth { 0 };
    bool m_settling { false };
    std::atomic<bool> m_cancelRequested { false };
};

// "another user holds a lock on the record; try again when they have saved"
std::string LockHeldText(std::string_view locked);

// A name as an SQL identifier: in double quotes, a double quote in it doubled.
std::string QuoteIdentifier(std::string_view name);
// The parts one after another, with separator between each two.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator);
