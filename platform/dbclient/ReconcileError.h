// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// EReconcileError, a change the database would not take, and what to do about it.

#pragma once

#include "db/FieldDefs.h"
#include "rtl/Exception.h"

#include <optional>
#include <string_view>
#include <vector>

/// What an apply does with a record the database would not take.
enum class TReconcileAction {
    raSkip, ///< keep the change pending and go on
    raAbort, ///< stop: ask no more and send nothing more; this record and those not asked about
             ///< stay pending
    raCancel, ///< give back the record as it was fetched
    raRefresh, ///< take the database's record as it is now; as raSkip for a new record, or one that
               ///< could not be read
    raCorrect, ///< send the change again, with the new values the handler set, in a new transaction
    raMerge, ///< send the change again in a new transaction, matched on its key alone and writing
             ///< every column
};

/// A change of one record that the database refused or found in conflict.
/// The values are one per column of the table, in its column order.
class EReconcileError : public EDatabaseError {
public:
    /// The failure message, with the record's columns and values; conflict
    /// tells a record another user changed or deleted from a change the
    /// database refused; curValuesKnown is false when the database's record
    /// could not be read.
    EReconcileError(std::string message, bool conflict, TFieldDefs columns,
        std::vector<TFieldValue> oldValues, std::vector<TFieldValue> newValues,
        std::optional<std::vector<TFieldValue>> curValues, bool curValuesKnown)
        : EDatabaseError(std::move(message))
        , m_conflict(conflict)
        , m_columns(std::move(columns))
        , m_oldValues(std::move(oldValues))
        , m_newValues(std::move(newValues))
        , m_curValues(std::move(curValues))
        , m_curValuesKnown(curValuesKnown)
    {
    }

    /// True when another user changed or deleted the record since it was
    /// fetched (see CurValues for which); false when the database refused the
    /// change itself (a constraint, a type), which the message then names.
    bool IsConflict() const { return m_conflict; }
    /// The table's columns.
    const TFieldDefs& Columns() const { return m_columns; }
    /// The record as fetched; empty for an insert.
    const std::vector<TFieldValue>& OldValues() const { return m_oldValues; }
    /// The record as the user left it; empty for a delete.
    const std::vector<TFieldValue>& NewValues() const { return m_newValues; }
    /// The record in the database now; none when it is not there (any more),
    /// or when it could not be read (see CurValuesKnown).
    const std::optional<std::vector<TFieldValue>>& CurValues() const { return m_curValues; }
    /// False when reading the database's record failed, so that CurValues
    /// cannot tell whether it is there; the message then gives the reading's
    /// error, and raRefresh keeps the change pending as raSkip does.
    bool CurValuesKnown() const { return m_curValuesKnown; }
    /// Sets a column's new value, for raCorrect; raises for a name that is no column.
    void SetNewValue(std::string_view columnName, TFieldValue value);
    /// The column's index by name, found as TDataSet::FindField finds a field;
    /// raises for a name that is no column or that several differ from only in case.
    std::size_t ColumnIndex(std::string_view columnName) const;

private:
    bool m_conflict;
    TFieldDefs m_columns;
    std::vector<TFieldValue> m_oldValues;
    std::vector<TFieldValue> m_newValues;
    std::optional<std::vector<TFieldValue>> m_curValues;
    bool m_curValuesKnown;
};
