// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TSqlProvider, which fetches a database table's rows and applies changes back to it.

#pragma once

#include "dbclient/Provider.h"
#include "rtl/Exception.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TPgSession;
class TSqlConnection;
struct TChangeShape;
struct TChangeShapes;
class TSqlSession;
enum class TSqlDialect;
struct TSqlCell;
struct TSqlColumn;
struct TSqlField;
struct TSqlParam;
struct TSqlTable;

/// Which columns must still hold a record's fetched values for a change to reach it.
enum class TUpdateMode {
    /// Every column.
    upWhereAll,
    /// The key and the columns the change sets.
    upWhereChanged,
    /// The key alone.
    upWhereKeyOnly
};

/// A provider over one table of an SQLite or PostgreSQL connection.
///
/// Names come from layouts, so TableName, KeyFields and every column are
/// checked against what the database's catalog reports for the table (in
/// any case, then spelled as the database spells them) and quoted here before
/// any SQL runs; values are always bound, never written into SQL.
///
/// Each column's type maps to a field kind through one table: integers to
/// ftInteger (32 bits and fewer) or a 64-bit kind, floats and decimals of up
/// to 15 digits to ftFloat (a decimal's precision and scale as the column's
/// Precision and Size), dates and timestamps to ftDateTime, texts and json to
/// ftString with the declared length as Size, booleans to ftBoolean, binary
/// data to ftBlob; on SQLite any other type by its affinity, and an untyped
/// column by the values it holds. A column of any other type is left out of
/// the fetch and of every change, and refused, naming it, only where the key
/// needs it. A value its kind cannot hold exactly fails the fetch, naming the
/// table, the field and the record's key. Rows come in the key's order, else
/// SQLite's rowid's, else (PostgreSQL without a key) every ordered column's.
/// A generated column, like PostgreSQL's GENERATED ALWAYS identity, is a
/// read-only field (TFieldDef::ReadOnly): fetched, compared like any column,
/// read back after every insert and modify, and never written, whatever
/// value the record gives it.
/// A column that refuses an empty value and gets none of its own (NOT NULL
/// without a default; not a rowid, an identity or a serial) is a required
/// field (TFieldDef::Required), so that Post refuses a record without it.
///
/// An apply is one transaction. Where failed changes are undone alone
/// (TFailedChange::UndoneAlone), each change is inside a savepoint of its
/// own, so that one that fails leaves the transaction able to take the next;
/// where a failure ends the apply, none takes one. On SQLite, a change whose
/// one statement reaches one row at most, by the primary key or the rowid,
/// takes none either: SQLite undoes a failed statement by itself. On
/// PostgreSQL a run of changes (ApplyRun) goes as a pipeline, each answer
/// checked for its own record as a change sent alone would be. There a change that fails after its
/// statement went through (what is read back cannot be held), like a failure that ends the
/// transaction (a trigger's RAISE(ROLLBACK)), rolls the whole apply back and raises EApplyEnded. A
/// modify or delete that reaches anything but exactly one row raises "Record changed by another
/// user" and is undone; a modify that changes nothing sends nothing. Inserts and modifies read back
/// what the database made of the record (generated keys, defaults, triggers) into Current; on
/// SQLite, not where the row provably holds what was sent: a table without triggers, generated
/// columns or foreign key actions reaching it, every column given (for an insert), and every value
/// sent one that its column stores as it is. There a run of inserts of the same columns that need
/// no read back goes as one statement of many rows; one that fails is undone whole by SQLite, and
/// its rows go again one by one.
class TSqlProvider : public TProvider {
public:
    /// Makes a provider with no connection.
    explicit TSqlProvider(TComponent* owner);
    /// Rolls back an apply still open.
    ~TSqlProvider() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The connection the table is read through, or null.
    TSqlConnection* Connection() const { return m_connection; }
    /// Sets the connection; cleared when that component goes.
    void SetConnection(TSqlConnection* connection);
    /// The table's name, as "name" or "schema.name"; empty by default.
    const std::string& TableName() const { return m_tableName; }
    /// Sets the table.
    void SetTableName(std::string_view tableName);
    /// The columns that identify a record, ";"-separated; empty, the default,
    /// means the table's primary key.
    const std::string& KeyFields() const { return m_keyFields; }
    /// Sets the key's columns.
    void SetKeyFields(std::string_view keyFields);
    /// How a change finds its record; upWhereChanged by default.
    TUpdateMode UpdateMode() const { return m_updateMode; }
    /// Sets how a change finds its record.
    void SetUpdateMode(TUpdateMode updateMode) { m_updateMode = updateMode; }

    using TProvider::Fetch;
    void Fetch(const std::function<void(const TFieldDefs&)>& columnsRead,
        const std::function<void(std::span<const TFieldValue>)>& addRow) override;
    std::vector<std::size_t> KeyColumns() const override;
    /// Why the table takes no changes: it has neither a primary key nor
    /// KeyFields, or the user may not write it (an SQLite file open read-only
    /// or not writable; a PostgreSQL role without all of the INSERT, UPDATE
    /// and DELETE rights on it, a read-only session or a standby server).
    std::string ReadOnlyReason() override;
    std::vector<TLeftOutColumn> LeftOutColumns() const override { return m_leftOut; }
    using TProvider::BeginApply;
    void BeginApply(TFailedChange failed) override;
    void ApplyUpdate(const TRecordUpdate& update, bool keyOnly) override;
    std::size_t ApplyRun(std::span<const TRecordUpdate> updates) override;
    std::size_t MostInRun() const override;
    void CommitApply() override;
    void RollbackApply() noexcept override;
    std::optional<std::vector<TFieldValue>> CurrentRow(
        std::span<const TFieldValue> original) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TSqlSession& Session() const;
    // The session of the apply open here; raises where there is none.
    TSqlSession& ApplyingSession();
    std::string Doing(TUpdateKind kind) const;
    // Whether the change gives a value for every column, in what it has.
    bool GivesEveryColumn(const TRecordUpdate& update) const;
    // Reads the table's columns and key from the catalog, once.
    TSqlSession& Resolve();
    void Forget();
    // Marks the fields whose columns (columns[columnOf[i]] for fields[i])
    // refuse an empty value and get none.
    void MarkRequired(TSqlSession& session, const TSqlTable& table,
        const std::vector<TSqlColumn>& columns, const std::vector<std::size_t>& columnOf,
        const std::string& shownTable, std::vector<TSqlField>& fields) const;
    void CheckNotApplying(std::string_view property) const;
    std::string SelectList(const TSqlSession& session) const;
    std::string FetchOrder() const;
    // Reads a result's row into row, a value for each field.
    void ReadRow(const TSqlSession& session, std::span<const TSqlCell> cells,
        std::span<TFieldValue> row, std::string_view owner) const;
    std::string RecordNamed(
        const TSqlSession& session, std::span<const TSqlCell> cells, long long place) const;
    // What failed while doing what, as this provider's failure.
    EDatabaseError Failure(const std::string& doing, const EDatabaseError& failure) const;
    [[noreturn]] void Raise(const std::string& doing, const EDatabaseError& failure) const;
    void Undo(TSqlSession& session, bool guarded, bool wentThrough) noexcept;
    // Undoes a change that failed and raises failure, of its own class, or
    // as EApplyEnded where that ended the apply's transaction.
    [[noreturn]] void Fail(
        TSqlSession& session, bool guarded, bool wentThrough, const std::exception_ptr& failure);
    [[noreturn]] void Fail(
        TSqlSession& session, bool guarded, bool wentThrough, const EDatabaseError& failure)
    {
        Fail(session, guarded, wentThrough, std::make_exception_ptr(failure));
    }
    // The failure of a modify or delete whose record is no longer as fetched.
    EUpdateConflict Conflict(const TRecordUpdate& update) const;
    TChangeShapes& Shapes();
    bool ShapeKey(const TRecordUpdate& update, bool keyOnly, std::string& key) const;
    const TChangeShape& ShapeOf(
        const TSqlSession& session, TUpdateKind kind, const std::string& key);
    void BindValues(const TSqlSession& session, const TRecordUpdate& update,
        const TChangeShape& shape, std::span<TSqlParam> params) const;
    bool HoldsAsSent(const TSqlSession& session, const TRecordUpdate& update,
        const TChangeShape& shape, std::span<const TSqlParam> params,
        std::vector<TFieldValue>& scratch) const;
    bool SendAlone(const TRecordUpdate& update);
    std::size_t SendInsertsAtOnce(std::span<const TRecordUpdate> inserts, bool& stopped);
    const std::string& InsertsAtOnce(
        const TSqlSession& session, const TChangeShape& shape, std::size_t rows);
    std::size_t SendPipelined(
        TPgSession& session, std::span<const TRecordUpdate> updates, bool& stopped);
    TChangeShape MakeShape(
        const TSqlSession& session, TUpdateKind kind, std::string_view key) const;

    TSqlConnection* m_connection { nullptr };
    std::string m_tableName;
    std::string m_keyFields;
    TUpdateMode m_updateMode { TUpdateMode::upWhereChanged };

    bool m_resolved { false };
    // The table as the catalog names it, quoted, and as messages name it.
    std::string m_table;
    std::string m_shownTable;
    // And as the catalog lists it, unquoted, for reading the user's rights on
    // it and naming it to the apply's transaction.
    std::unique_ptr<TSqlTable> m_catalogTable;
    std::vector<TSqlField> m_fields;
    std::vector<std::size_t> m_key;
    // The columns of a type no kind holds, left out of the fetch and of every
    // change, with why, for whatever needs one of them.
    std::vector<TLeftOutColumn> m_leftOut;
    // How an SQLite table's rowid is named where no column takes the name;
    // empty for a table without one.
    std::string m_rowid;
    // Whether the key is the rowid under a column's name, so that a modify
    // knows its row's rowid without finding it.
    bool m_keyIsRowid { false };
    bool m_applying { false };
    TFailedChange m_failedChange { TFailedChange::UndoneAlone };
    // The statements of the changes applied so far, by shape; forgotten with the table.
    std::unique_ptr<TChangeShapes> m_shapes;
};
