// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// PostgreSQL: a run of changes as a pipeline.

#include "sql/SqlProvider.h"

#include "sql/ChangeShape.h"
#include "sql/PgSession.h"
#include "sql/SqlField.h"

#include <algorithm>
#include <bit>

// A run of inserts of the same columns goes as one statement of up to so
// many rows, in powers of two, so that few statements serve every run;
// PostgreSQL returns their rows in the order of the rows given.
constexpr std::size_t MostRowsAtOnce = 64;

// On PostgreSQL a run of changes goes as a pipeline, each statement sent
// without waiting for the answer to the one before. Where failed changes are
// undone alone, each statement has a savepoint, and the savepoints are
// released together once every answer holds; the first change that failed
// (an error, a row count other than one, a value read back that its field
// cannot hold) is rolled back with those after it, which go again; a
// statement of many inserts that failed stops at its first. A change whose
// shape or values are refused before it is sent ends the run, to go alone.
std::size_t TSqlProvider::SendPipelined(
    TPgSession& session, std::span<const TRecordUpdate> updates, bool& stopped)
{
    const std::size_t count = m_fields.size();
    TChangeShapes& shapes = Shapes();
    auto& changes = shapes.Pipelined;
    auto& params = shapes.PipelineParams;
    changes.clear();
    params.clear();
    for (const TRecordUpdate& update : updates.first(std::min(updates.size(), MostInRun()))) {
        if (!GivesEveryColumn(update))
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
    auto& queued = shapes.QueuedChanges;
    queue.clear();
    queued.clear();
    std::optional<std::size_t> firstSent;
    for (std::size_t i = 0; i < taken;) {
        const TChangeShape* shape = changes[i].Shape;
        if (!shape) {
            ++i;
            continue;
        }
        std::size_t rows = 1;
        if (updates[i].Kind == TUpdateKind::ukInsert && !shape->Sources.empty()) {
            while (i + rows < taken && rows < MostRowsAtOnce && changes[i + rows].Shape == shape)
                ++rows;
            rows = std::bit_floor(rows);
        }
        if (!firstSent)
            firstSent = i;
        if (guarded) {
            queue.push_back({ &savepoints[i], {}, false });
            queued.push_back({ i, 0, 0 });
        }
        const std::string& sql = rows == 1 ? shape->Sql : InsertsAtOnce(session, *shape, rows);
        queue.push_back({ &sql,
            std::span<const TSqlParam>(params).subspan(
                changes[i].ParamsAt, rows * shape->Sources.size()),
            true });
        queued.push_back({ i, rows, 0 });
        i += rows;
    }
    if (!firstSent)
        return taken;

    auto& readBack = shapes.PipelineReadBack;
    readBack.resize(taken * count);
    const std::string& owner = Name();
    auto onRow = [&](std::size_t statement, std::span<const TSqlCell> cells) {
        TChangeShapes::TQueuedChanges& sent = queued[statement];
        const std::size_t i = sent.First + std::min(sent.Returned++, sent.Count - 1);
        TChangeShapes::TPipelined& change = changes[i];
        if (++change.Rows > 1 || change.ReadFailure)
            return;
        try {
            ReadRow(session, cells, std::span(readBack).subspan(i * count, count), owner);
        } catch (const EDatabaseError& e) {
            change.ReadFailure = e;
        }
    };
    TPgPipelined answered;
    try {
        answered = session.RunPipeline(queue, onRow);
    } catch (const ESqlError& e) {
        Fail(session, false, false, Failure(Doing(updates[*firstSent].Kind), e));
    }

    // The first statement whose changes did not all go through as they
    // should; the changes before it did.
    std::size_t failed = taken;
    std::exception_ptr failure;
    for (std::size_t statement = 0; statement < queue.size() && !failure; ++statement) {
        const auto [first, sentCount, returned] = queued[statement];
        if (answered.FailedAt == statement)
            failure = std::make_exception_ptr(
                EDatabaseError(Name(), Doing(updates[first].Kind) + ": " + answered.Failure));
        for (std::size_t i = first; i < first + sentCount && !failure; ++i) {
            const TChangeShapes::TPipelined& change = changes[i];
            if (change.ReadFailure)
                failure = std::make_exception_ptr(*change.ReadFailure);
            else if ((updates[i].Kind == TUpdateKind::ukDelete ? answered.Changed[statement]
                                                               : change.Rows)
                != 1)
                failure = std::make_exception_ptr(Conflict(updates[i]));
        }
        if (failure)
            failed = first;
    }
    if (failure && !guarded)
        std::rethrow_exception(failure);
    try {
        if (failure)
            session.Execute("ROLLBACK TO " + savepoints[failed]);
        if (guarded)
            session.Execute("RELEASE " + savepoints[*firstSent]);
    } catch (const ESqlError& e) {
        Fail(session, false, false, Failure(Doing(updates[failure ? failed : *firstSent].Kind), e));
    }
    for (std::size_t i = 0; i < failed; ++i) {
        if (changes[i].Shape && updates[i].Kind != TUpdateKind::ukDelete)
            std::swap_ranges(readBack.begin() + static_cast<std::ptrdiff_t>(i * count),
                readBack.begin() + static_cast<std::ptrdiff_t>((i + 1) * count),
                updates[i].Current.begin());
    }
    stopped = failure != nullptr;
    return failed;
}
