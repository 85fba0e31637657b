// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// PostgreSQL: a run of changes as a pipeline.

#include "sql/SqlProvider.h"

#include "sql/ChangeShape.h"
#include "sql/PgSession.h"
#include "sql/SqlField.h"
#include "sql/SqlValues.h"

#include <algorithm>

// So many changes go in one pipeline; their statements' answers are read
// after all of them were sent.
constexpr std::size_t MostPipelined = 256;

// On PostgreSQL a run of changes goes as a pipeline, each statement sent
// without waiting for the answer to the one before. Where failed changes are
// undone alone, each change has a savepoint, and the savepoints are released
// together once every answer holds; the first change that failed (an error, a
// row count other than one, a value read back that its field cannot hold) is
// rolled back with those after it, which go again. A change whose shape or
// values are refused before it is sent ends the run, to go alone.
std::size_t TSqlProvider::SendPipelined(
    TPgSession& session, std::span<const TRecordUpdate> updates, bool& stopped)
{
    const std::size_t count = m_fields.size();
    TChangeShapes& shapes = Shapes();
    auto& changes = shapes.Pipelined;
    auto& params = shapes.PipelineParams;
    changes.clear();
    params.clear();
    for (const TRecordUpdate& update : updates.first(std::min(updates.size(), MostPipelined))) {
        const bool hasOriginal = update.Kind != TUpdateKind::ukInsert;
        const bool hasCurrent = update.Kind != TUpdateKind::ukDelete;
        if ((hasOriginal && update.Original.size() != count)
            || (hasCurrent && update.Current.size() != count))
            break;
        TChangeShapes::TPipelined change;
        try {
            if (ShapeKey(update, false, shapes.Key)) {
                change.Shape = &ShapeOf(session, update.Kind, shapes.Key);
                change.ParamsAt = params.size();
                params.resize(params.size() + change.Shape->Sources.size());
                BindValues(
                    session, update, *change.Shape, std::span(params).subspan(change.ParamsAt));
            }
        } catch (const EDatabaseError&) {
            break;
        }
        changes.push_back(std::move(change));
    }
    const std::size_t taken = changes.size();
    if (taken == 0)
        return 0;

    const bool guarded = m_failedChange == TFailedChange::UndoneAlone;
    auto& savepoints = shapes.Savepoints;
    while (savepoints.size() < taken)
        savepoints.push_back("SAVEPOINT dbprogress_run_" + std::to_string(savepoints.size()));
    auto& queue = shapes.Queue;
    auto& queuedChange = shapes.QueuedChange;
    queue.clear();
    queuedChange.clear();
    std::optional<std::size_t> firstSent;
    for (std::size_t i = 0; i < taken; ++i) {
        const TChangeShape* shape = changes[i].Shape;
        if (!shape)
            continue;
        if (!firstSent)
            firstSent = i;
        if (guarded) {
            queue.push_back({ &savepoints[i], {}, false });
            queuedChange.push_back(i);
        }
        queue.push_back({ &shape->Sql,
            std::span<const TSqlParam>(params).subspan(changes[i].ParamsAt, shape->Sources.size()),
            true });
        queuedChange.push_back(i);
    }
    if (!firstSent)
        return taken;

    auto& readBack = shapes.PipelineReadBack;
    readBack.resize(taken * count);
    const std::string& owner = Name();
    auto onRow = [&](std::size_t statement, std::span<const TSqlCell> cells) {
        const std::size_t i = queuedChange[statement];
        TChangeShapes::TPipelined& change = changes[i];
        if (++change.Rows > 1 || change.ReadFailure)
            return;
        try {
            for (std::size_t column = 0; column < count; ++column)
                ReadCell(
                    session, m_fields[column], cells[column], readBack[i * count + column], owner);
        } catch (const EDatabaseError& e) {
            change.ReadFailure = e;
        }
    };
    TPgPipelined answered;
    try {
        answered = session.RunPipeline(queue, onRow);
    } catch (const ESqlError& e) {
        Fail(session, false, false,
            EDatabaseError(Name(), Doing(updates[*firstSent].Kind) + ": " + e.Message()));
    }

    // The first change that did not go through as it should.
    std::size_t failed = taken;
    std::optional<EDatabaseError> failure;
    for (std::size_t statement = 0; statement < queue.size() && failed == taken; ++statement) {
        const std::size_t i = queuedChange[statement];
        const TChangeShapes::TPipelined& change = changes[i];
        const bool own = queue[statement].Kept;
        if (answered.FailedAt == statement)
            failure = EDatabaseError(Name(), Doing(updates[i].Kind) + ": " + answered.Failure);
        else if (!own)
            continue;
        else if (change.ReadFailure)
            failure = *change.ReadFailure;
        else if ((updates[i].Kind == TUpdateKind::ukDelete ? answered.Changed[statement]
                                                           : change.Rows)
            != 1)
            failure = EDatabaseError("Record changed by another user");
        if (failure)
            failed = i;
    }
    if (failure && !guarded)
        throw *failure;
    try {
        if (failure)
            session.Execute("ROLLBACK TO " + savepoints[failed]);
        if (guarded)
            session.Execute("RELEASE " + savepoints[*firstSent]);
    } catch (const ESqlError& e) {
        Fail(session, false, false,
            EDatabaseError(Name(),
                Doing(updates[failed == taken ? *firstSent : failed].Kind) + ": " + e.Message()));
    }
    for (std::size_t i = 0; i < failed; ++i) {
        if (changes[i].Shape && updates[i].Kind != TUpdateKind::ukDelete)
            std::swap_ranges(readBack.begin() + static_cast<std::ptrdiff_t>(i * count),
                readBack.begin() + static_cast<std::ptrdiff_t>((i + 1) * count),
                updates[i].Current.begin());
    }
    stopped = failure.has_value();
    return failed;
}
