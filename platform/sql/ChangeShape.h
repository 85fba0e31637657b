// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The statements of an apply's changes, by shape: what each column does in a
// change's statement decides its text, so changes of one shape share one.

#include "db/FieldType.h"
#include "sql/PgSession.h"
#include "sql/SqlSession.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A change's statement, and for each of its values the column it comes from
// and whether it is the column's fetched value, to compare, or its new one.
struct TChangeShape {
    struct TSource {
        std::size_t Column;
        bool Compare;
    };
    static constexpr std::size_t RowidSlot = static_cast<std::size_t>(-1);
    std::string Sql;
    std::vector<TSource> Sources;
    // For an insert into an SQLite table with a rowid: the row read back by it.
    std::string ReadBack;
    // For a modify there: the rowids of the rows its conditions reach, whose
    // one row Sql then changes by its rowid; its values follow the rowid's
    // place (RowidAt) in Sources.
    std::string Find;
    std::size_t RowidAt { 0 };
    // Whether its statement reaches one row at most, by the primary key or
    // the rowid, so that it never has to be undone for reaching several.
    bool OneRowAtMost { false };
};

// The statements by shape, and buffers each change uses again.
struct TChangeShapes {
    // What a column does in a change's statement, one byte each in Key.
    static constexpr char Set = 1;
    static constexpr char Matched = 2;
    static constexpr char NullOriginal = 4;

    std::unordered_map<std::string, TChangeShape> Shapes;
    // The shape of the last change, which the next most often has too.
    const std::pair<const std::string, TChangeShape>* Last { nullptr };
    std::string Key;
    std::vector<TSqlParam> Params;
    std::vector<TFieldValue> ReadBack;
    // For inserts sent at once: the statements by shape and number of rows,
    // the values, and a shape's key to compare with the first's.
    std::map<std::pair<const TChangeShape*, std::size_t>, std::string> AtOnce;
    std::vector<TSqlParam> AtOnceParams;
    std::string OtherKey;
    TSqlParam Rowid { TSqlParam::TKind::Integer, 0, 0, {} };
    // For a pipeline: each change's shape (none where it sends nothing),
    // where its values start, the rows it returned and a value of them that
    // its field could not hold; the statements, the change each is of, what
    // the changes read back, and the savepoints' statements by change.
    struct TPipelined {
        const TChangeShape* Shape { nullptr };
        std::size_t ParamsAt { 0 };
        long long Rows { 0 };
        std::optional<EDatabaseError> ReadFailure;
    };
    std::vector<TPipelined> Pipelined;
    std::vector<TSqlParam> PipelineParams;
    std::vector<TPgQueued> Queue;
    // The changes a statement of the pipeline sends, from the first, and
    // the rows it returned so far, each the next change's.
    struct TQueuedChanges {
        std::size_t First;
        std::size_t Count;
        std::size_t Returned;
    };
    std::vector<TQueuedChanges> QueuedChanges;
    std::vector<TFieldValue> PipelineReadBack;
    std::vector<std::string> Savepoints;
};
