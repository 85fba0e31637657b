// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TProvider, what a TClientDataSet fetches its rows from and applies its changes to.

#pragma once

#include "classes/Component.h"
#include "db/FieldDefs.h"
#include "rtl/Exception.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// A column of a table that a fetch leaves out, and why, naming it.
struct TLeftOutColumn {
    /// The column's name, as the database spells it.
    std::string Name;
    /// Why no field holds it, as a sentence that names the column.
    std::string Reason;
};

/// How a record differs from the row the provider last gave.
enum class TUpdateKind { ukModify, ukInsert, ukDelete };

/// One record's change, as an apply sends it.
struct TRecordUpdate {
    /// Whether the record is new, changed or deleted.
    TUpdateKind Kind { TUpdateKind::ukModify };
    /// The values as fetched, one per column; empty for an insert.
    std::span<const TFieldValue> Original;
    /// The values now, one per column; empty for a delete. After an insert or
    /// a modify the provider writes back what the database made of them
    /// (generated keys, defaults).
    std::span<TFieldValue> Current;
};

/// A failure that ended the apply's transaction with it: nothing sent since
/// BeginApply stands, and nothing more can be sent in it.
class EApplyEnded : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

/// A modify or delete that found its record no longer as fetched: another
/// user changed or deleted it since.
class EUpdateConflict : public EDatabaseError {
public:
    /// The failure message, and the record's key values as fetched, one per key column.
    EUpdateConflict(std::string message, std::vector<TFieldValue> key)
        : EDatabaseError(std::move(message))
        , m_key(std::move(key))
    {
    }
    /// The record's key values as fetched, in the order of the key's columns.
    const std::vector<TFieldValue>& Key() const { return m_key; }

private:
    std::vector<TFieldValue> m_key;
};

/// What becomes of a change that fails in an apply.
enum class TFailedChange {
    /// It is undone alone, and the apply goes on: a change that may fail
    /// after changing something has a savepoint of its own.
    UndoneAlone,
    /// It ends the apply, so that nothing of it stands and no change needs a
    /// savepoint; the caller rolls the apply back.
    EndsTheApply,
};

/// The other half of a table: where its rows come from and its changes go.
/// A table names its provider by ProviderName among its owner's components.
/// Every failure is an EDatabaseError whose message names what was wrong; a
/// modify or delete that matches no row, or several, raises EUpdateConflict.
class TProvider : public TComponent {
public:
    /// Makes a provider owned by owner.
    using TComponent::TComponent;

    /// Reads the rows: hands the columns to columnsRead once, before any row,
    /// then each row to addRow in order, one value per column.
    virtual void Fetch(const std::function<void(const TFieldDefs&)>& columnsRead,
        const std::function<void(std::span<const TFieldValue>)>& addRow)
        = 0;
    /// Reads the rows, handing each to addRow, and returns the columns.
    TFieldDefs Fetch(const std::function<void(std::span<const TFieldValue>)>& addRow)
    {
        TFieldDefs columns;
        Fetch([&](const TFieldDefs& columnsRead) { columns = columnsRead; }, addRow);
        return columns;
    }
    /// The columns, by index among those fetched, that identify a record;
    /// empty before a fetch or for a table without a key.
    virtual std::vector<std::size_t> KeyColumns() const = 0;
    /// Why the rows just fetched take no changes through this provider (the
    /// table has no key, or the user may not write it), as the sentence a
    /// table raises when asked to change one, naming the table; empty, the
    /// default, where they take them. Asked after every fetch, as rights can change.
    virtual std::string ReadOnlyReason() { return {}; }
    /// The columns of the table that the rows just fetched leave out, each
    /// with why (a type no field kind holds), as the sentence a table adds
    /// when a field of that name is not found; none, the default, otherwise.
    virtual std::vector<TLeftOutColumn> LeftOutColumns() const { return {}; }

    /// Starts the one transaction that an apply runs in, where a change that
    /// fails is undone alone or ends the apply.
    virtual void BeginApply(TFailedChange failed) = 0;
    /// Starts an apply whose failed changes are undone alone.
    void BeginApply() { BeginApply(TFailedChange::UndoneAlone); }
    /// Sends one change inside the transaction. Where failed changes are
    /// undone alone, a change that fails leaves the transaction able to take
    /// the next one, unless it raises EApplyEnded. keyOnly matches the record
    /// on its key alone, overwriting what another user changed.
    virtual void ApplyUpdate(const TRecordUpdate& update, bool keyOnly) = 0;
    /// Sends a run of changes inside the transaction, in order, as many at
    /// once as the database takes, and returns how many from the first went
    /// through, each as ApplyUpdate would have sent it (writing back what the
    /// database made of it). Where failed changes are undone alone, it stops
    /// before the first that fails, undone, leaving that one and the rest for
    /// ApplyUpdate, and raises only a failure that ends the transaction, as
    /// EApplyEnded; otherwise it raises the first failure as ApplyUpdate
    /// would. By default it sends none.
    virtual std::size_t ApplyRun([[maybe_unused]] std::span<const TRecordUpdate> updates)
    {
        return 0;
    }
    /// The most changes ApplyRun takes at once; 0, the default, for a
    /// provider that takes each with ApplyUpdate alone, so that the table
    /// hands it no run.
    virtual std::size_t MostInRun() const { return 0; }
    /// Makes the changes sent since BeginApply permanent.
    virtual void CommitApply() = 0;
    /// Drops the changes sent since BeginApply; never raises.
    virtual void RollbackApply() noexcept = 0;

    /// The database's row now for the record that was original when fetched,
    /// found by its key; none when it has gone.
    virtual std::optional<std::vector<TFieldValue>> CurrentRow(
        std::span<const TFieldValue> original)
        = 0;
};
