// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// One change sent on its own: its values bound, its statement run, what it
// made read back, and a failure undone.

#include "sql/SqlProvider.h"

#include "sql/ChangeShape.h"
#include "sql/SqlField.h"
#include "sql/SqlValues.h"

#include <algorithm>

bool TSqlProvider::GivesEveryColumn(const TRecordUpdate& update) const
{
    const std::size_t count = m_fields.size();
    return (update.Kind == TUpdateKind::ukInsert || update.Original.size() == count)
        && (update.Kind == TUpdateKind::ukDelete || update.Current.size() == count);
}

// Sets params to the values the change's statement takes, in its order.
void TSqlProvider::BindValues(const TSqlSession& session, const TRecordUpdate& update,
    const TChangeShape& shape, std::span<TSqlParam> params) const
{
    const std::string& owner = Name();
    for (std::size_t j = 0; j < params.size(); ++j) {
        const auto [column, compare] = shape.Sources[j];
        if (column == TChangeShape::RowidSlot)
            params[j].Kind = TSqlParam::TKind::Integer;
        else if (compare)
            CompareParam(session, m_fields[column], update.Original[column], owner, params[j]);
        else
            WriteParam(session, m_fields[column], update.Current[column], owner, params[j]);
    }
}

void TSqlProvider::ApplyUpdate(const TRecordUpdate& update, bool keyOnly)
{
    TSqlSession& session = ApplyingSession();
    const std::size_t count = m_fields.size();
    if (!GivesEveryColumn(update))
        throw EDatabaseError(Name(),
            "a change to table " + m_shownTable + " gives "
                + std::to_string(update.Kind != TUpdateKind::ukDelete ? update.Current.size()
                                                                      : update.Original.size())
                + " values for its " + std::to_string(count) + " columns");

    const std::string& owner = Name();
    TChangeShapes& shapes = Shapes();
    if (!ShapeKey(update, keyOnly, shapes.Key))
        return;
    const TChangeShape& shape = ShapeOf(session, update.Kind, shapes.Key);
    std::vector<TSqlParam>& params = shapes.Params;
    params.resize(shape.Sources.size());
    BindValues(session, update, shape, params);
    const bool returning = update.Kind != TUpdateKind::ukDelete;
    std::vector<TFieldValue>& readBack = shapes.ReadBack;
    readBack.resize(returning ? count : 0);
    const bool asSent = returning && !shape.ReadBack.empty() && session.RowsHoldWhatIsSent()
        && HoldsAsSent(session, update, shape, params, readBack);

    // Only a failure needs the words.
    auto doing = [&] { return Doing(update.Kind); };
    const bool guarded = m_failedChange == TFailedChange::UndoneAlone
        && (!shape.OneRowAtMost || !session.StatementsUndoThemselves());
    if (guarded) {
        try {
            session.Savepoint();
        } catch (const ESqlError& e) {
            Fail(session, false, false, Failure(doing(), e));
        }
    }
    struct TReading {
        TSqlProvider& Provider;
        const TSqlSession& Session;
        std::string_view Owner;
        std::vector<TFieldValue>& Row;
        long long Rows { 0 };
    } reading { *this, session, owner, readBack };
    // One reference, so that the row sink keeps it without allocating.
    TSqlRowSink readRow;
    if (returning)
        readRow = [&reading](std::span<const TSqlCell> cells) {
            if (++reading.Rows > 1)
                return;
            reading.Provider.ReadRow(reading.Session, cells, reading.Row, reading.Owner);
        };
    long long changedRows = 0;
    // A row changed, or one read back, means the change's statement went through.
    auto wentThrough = [&] { return changedRows > 0 || reading.Rows > 0; };
    try {
        if (!shape.Find.empty()) {
            std::span<const TSqlParam> all = params;
            long long reached = 0;
            session.Run(
                shape.Find, all.subspan(shape.RowidAt + 1), [&](std::span<const TSqlCell> cells) {
                    if (++reached == 1)
                        params[shape.RowidAt].Integer = cells[0].Integer;
                });
            if (reached == 1) {
                changedRows = session.Run(shape.Sql, all.first(shape.RowidAt + 1), {});
                if (changedRows == 1 && !asSent)
                    session.Run(shape.ReadBack, all.subspan(shape.RowidAt, 1), readRow);
            }
        } else if (shape.ReadBack.empty()) {
            changedRows = session.Run(shape.Sql, params, readRow);
        } else {
            changedRows = session.Run(shape.Sql, params, {});
            if (changedRows == 1 && !asSent) {
                // A row just inserted has a rowid of its own; a changed one has its key's.
                shapes.Rowid.Integer = update.Kind == TUpdateKind::ukInsert
                    ? session.LastInsertRowid()
                    : params[shape.RowidAt].Integer;
                session.Run(shape.ReadBack, std::span(&shapes.Rowid, 1), readRow);
            }
        }
        if (!returning || asSent)
            reading.Rows = changedRows;
        if (reading.Rows != 1)
            throw Conflict(update);
        if (guarded)
            session.ReleaseSavepoint();
    } catch (const ESqlError& e) {
        Fail(session, guarded, wentThrough(), Failure(doing(), e));
    } catch (const EDatabaseError&) {
        Fail(session, guarded, wentThrough(), std::current_exception());
    } catch (...) {
        Undo(session, guarded, true);
        m_applying = session.InTransactionOf(this);
        throw;
    }
    // Swapped, so that the buffer keeps the old values' storage for the next change.
    if (returning && !asSent)
        std::swap_ranges(readBack.begin(), readBack.end(), update.Current.begin());
}

// Whether the row holds exactly what the change's record holds once its
// statement has run, so that nothing needs reading back: an insert gives
// every column a value, which no default or generated key then replaces; a
// modify leaves the columns it does not set as they were fetched; and every
// value sent is stored as it is bound and reads back bit for bit. Scratch is
// overwritten.
bool TSqlProvider::HoldsAsSent(const TSqlSession& session, const TRecordUpdate& update,
    const TChangeShape& shape, std::span<const TSqlParam> params,
    std::vector<TFieldValue>& scratch) const
{
    const std::size_t count = m_fields.size();
    std::size_t sent = 0;
    for (std::size_t j = 0; j < params.size(); ++j) {
        const auto [column, compare] = shape.Sources[j];
        if (column == TChangeShape::RowidSlot || compare)
            continue;
        const TSqlField& field = m_fields[column];
        if (!session.StoresAsSent(field, params[j], update.Current[column], scratch[column]))
            return false;
        ++sent;
    }
    if (update.Kind == TUpdateKind::ukInsert)
        return sent == count;
    // Values that are equal, and so not sent, may still differ: -0.0 and 0.0.
    for (std::size_t i = 0; i < count; ++i) {
        if (update.Current[i] == update.Original[i]
            && !update.Current[i].IsIdenticalTo(update.Original[i]))
            return false;
    }
    return true;
}

// Without a savepoint, a change that went through cannot be undone alone,
// so the whole apply is.
void TSqlProvider::Undo(TSqlSession& session, bool guarded, bool wentThrough) noexcept
{
    if (guarded)
        session.RollbackToSavepoint();
    else if (wentThrough)
        session.Rollback();
}

void TSqlProvider::Fail(
    TSqlSession& session, bool guarded, bool wentThrough, const std::exception_ptr& failure)
{
    Undo(session, guarded, wentThrough);
    if (session.InTransactionOf(this))
        std::rethrow_exception(failure);
    m_applying = false;
    try {
        std::rethrow_exception(failure);
    } catch (const EDatabaseError& ended) {
        throw EApplyEnded(ended.Message() + "; every change of the apply is undone");
    }
}

EUpdateConflict TSqlProvider::Conflict(const TRecordUpdate& update) const
{
    std::vector<TFieldValue> key;
    key.reserve(m_key.size());
    for (std::size_t column : m_key)
        key.push_back(update.Original[column]);
    return EUpdateConflict(
        Name() + ": " + Doing(update.Kind) + ": Record changed by another user", std::move(key));
}
