// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// SQLite: a run of inserts of the same columns as one statement of many rows.

#include "sql/SqlProvider.h"

#include "sql/ChangeShape.h"
#include "sql/SqlField.h"

#include <algorithm>
#include <bit>

// So many inserts at once take most of what sending them one by one costs
// SQLite beyond the rows themselves; fewer than 999 values keep within what
// any SQLite binds to one statement.
constexpr std::size_t MostInsertsAtOnce = 64;
constexpr std::size_t MostValuesAtOnce = 998;

// Inserts go at once where each would go as one statement without a savepoint
// or a read back: on SQLite, into a table with a rowid, the same columns
// given each time, every row provably holding what is sent. A statement of
// many rows that fails is undone whole by SQLite itself, and they are sent
// again one by one, up to the one that fails.
std::size_t TSqlProvider::SendInsertsAtOnce(std::span<const TRecordUpdate> inserts, bool& stopped)
{
    TSqlSession& session = Session();
    const std::size_t count = m_fields.size();
    if (inserts.size() < 2 || !session.StatementsUndoThemselves() || !session.RowsHoldWhatIsSent()
        || inserts[0].Kind != TUpdateKind::ukInsert || !GivesEveryColumn(inserts[0]))
        return 0;
    TChangeShapes& shapes = Shapes();
    ShapeKey(inserts[0], false, shapes.Key);
    const TChangeShape& shape = ShapeOf(session, TUpdateKind::ukInsert, shapes.Key);
    const std::size_t width = shape.Sources.size();
    if (shape.ReadBack.empty() || width == 0)
        return 0;
    const std::size_t most
        = std::min({ inserts.size(), MostInsertsAtOnce, MostValuesAtOnce / width });
    shapes.AtOnceParams.resize(most * width);
    shapes.ReadBack.resize(count);
    std::size_t taken = 0;
    for (; taken < most; ++taken) {
        const TRecordUpdate& insert = inserts[taken];
        if (taken > 0) {
            if (insert.Kind != TUpdateKind::ukInsert || !GivesEveryColumn(insert))
                break;
            ShapeKey(insert, false, shapes.OtherKey);
            if (shapes.OtherKey != shapes.Key)
                break;
        }
        std::span<TSqlParam> params = std::span(shapes.AtOnceParams).subspan(taken * width, width);
        try {
            BindValues(session, insert, shape, params);
        } catch (const EDatabaseError&) {
            // Sent alone, it raises what is wrong with it.
            break;
        }
        if (!HoldsAsSent(session, insert, shape, params, shapes.ReadBack))
            break;
    }
    // Rows in powers of two, so that few statements serve every run.
    const std::size_t rows = taken < 2 ? 0 : std::bit_floor(taken);
    if (rows == 0)
        return 0;
    long long inserted = 0;
    try {
        inserted = session.Run(InsertsAtOnce(session, shape, rows),
            std::span(shapes.AtOnceParams).first(rows * width), {});
    } catch (const ESqlError& e) {
        if (!session.InTransactionOf(this))
            Fail(session, false, false, Failure(Doing(TUpdateKind::ukInsert), e));
        for (std::size_t i = 0; i < rows; ++i) {
            if (!SendAlone(inserts[i])) {
                stopped = true;
                return i;
            }
        }
        return rows;
    }
    if (inserted != static_cast<long long>(rows))
        Fail(session, false, true,
            EDatabaseError(Name(),
                Doing(TUpdateKind::ukInsert) + ": " + std::to_string(inserted) + " rows of "
                    + std::to_string(rows) + " went in"));
    return rows;
}
