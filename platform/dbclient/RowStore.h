// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "db/FieldType.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// Rows of a fixed number of columns, each value empty or a double.
//
// Rows are packed bytes in blocks of about 64 KB: a row is its column count of
// doubles followed by a bitmap of the columns that hold a value. A million
// records then cost a few hundred allocations instead of one each, and an
// insert or a delete moves the rest of one block, never the rest of the table.
// A full block splits in two; two neighbours that would fit in one are merged,
// so blocks stay more than half full on average. The last block found is
// remembered, which makes a cursor walking row by row find each row in
// constant time; other rows are found by binary search over the blocks.
class TRowStore {
public:
    explicit TRowStore(std::size_t columnCount);

    std::size_t ColumnCount() const { return m_columnCount; }
    std::size_t Count() const { return m_count; }

    TFieldValue Value(std::size_t row, std::size_t column) const;
    // Every values span holds ColumnCount() values.
    void ReadRow(std::size_t row, std::span<TFieldValue> values) const;
    void WriteRow(std::size_t row, std::span<const TFieldValue> values);
    // row == Count() appends.
    void Insert(std::size_t row, std::span<const TFieldValue> values);
    void Delete(std::size_t row);

private:
    struct TBlock {
        std::unique_ptr<std::byte[]> Bytes;
        // The table's row index of the block's first row.
        std::size_t Start { 0 };
        std::size_t Count { 0 };
    };

    std::size_t FindBlock(std::size_t row) const;
    std::byte* RowBytes(std::size_t block, std::size_t index) const;
    void Encode(std::byte* row, std::span<const TFieldValue> values) const;
    TBlock NewBlock() const;
    void Split(std::size_t block);
    void MergeWithNeighbours(std::size_t block);
    void MergeIntoPrevious(std::size_t block);
    void Renumber(std::size_t fromBlock);

    std::size_t m_columnCount;
    std::size_t m_rowSize;
    std::size_t m_blockRows;
    std::size_t m_count { 0 };
    std::vector<TBlock> m_blocks;
    mutable std::size_t m_lastBlock { 0 };
};
