// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "dbclient/RowStore.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

namespace {

// Large enough that a million rows take a few hundred blocks, small enough
// that moving half a block for an insert stays a few microseconds.
constexpr std::size_t BlockBytes = 64 * 1024;

TFieldValue ReadValue(const std::byte* row, std::size_t columnCount, std::size_t column)
{
    const std::byte* present = row + columnCount * sizeof(double);
    if ((present[column / 8] & std::byte(1 << column % 8)) == std::byte(0))
        return std::nullopt;
    double value;
    std::memcpy(&value, row + column * sizeof(double), sizeof value);
    return value;
}

} // namespace

TRowStore::TRowStore(std::size_t columnCount)
    : m_columnCount(columnCount)
    , m_rowSize(columnCount * sizeof(double) + (columnCount + 7) / 8)
    // Rows of no columns take no bytes; very wide rows still share a block.
    , m_blockRows(std::max<std::size_t>(BlockBytes / std::max<std::size_t>(m_rowSize, 1), 4))
{
}

TFieldValue TRowStore::Value(std::size_t row, std::size_t column) const
{
    assert(column < m_columnCount);
    std::size_t block = FindBlock(row);
    return ReadValue(RowBytes(block, row - m_blocks[block].Start), m_columnCount, column);
}

void TRowStore::ReadRow(std::size_t row, std::span<TFieldValue> values) const
{
    assert(values.size() == m_columnCount);
    std::size_t block = FindBlock(row);
    const std::byte* bytes = RowBytes(block, row - m_blocks[block].Start);
    for (std::size_t column = 0; column < m_columnCount; ++column)
        values[column] = ReadValue(bytes, m_columnCount, column);
}

void TRowStore::WriteRow(std::size_t row, std::span<const TFieldValue> values)
{
    std::size_t block = FindBlock(row);
    Encode(RowBytes(block, row - m_blocks[block].Start), values);
}

void TRowStore::Insert(std::size_t row, std::span<const TFieldValue> values)
{
    assert(row <= m_count);
    std::size_t block;
    std::optional<std::size_t> splitLeft;
    if (row == m_count) {
        // Appends fill the last block and then start a new one, never split.
        if (m_blocks.empty() || m_blocks.back().Count == m_blockRows) {
            m_blocks.push_back(NewBlock());
            m_blocks.back().Start = m_count;
        }
        block = m_blocks.size() - 1;
    } else {
        block = FindBlock(row);
        if (m_blocks[block].Count == m_blockRows) {
            Split(block);
            splitLeft = block;
            if (row >= m_blocks[block + 1].Start)
                ++block;
        }
    }

    TBlock& target = m_blocks[block];
    std::size_t index = row - target.Start;
    std::byte* at = RowBytes(block, index);
    std::memmove(at + m_rowSize, at, (target.Count - index) * m_rowSize);
    Encode(at, values);
    ++target.Count;
    ++m_count;
    Renumber(block + 1);
    m_lastBlock = block;

    // The two halves hold more than a block together, but each may now fit
    // with its outer neighbour.
    if (splitLeft) {
        MergeWithNeighbours(*splitLeft + 1);
        MergeWithNeighbours(*splitLeft);
    }
}

void TRowStore::Delete(std::size_t row)
{
    std::size_t block = FindBlock(row);
    TBlock& target = m_blocks[block];
    std::size_t index = row - target.Start;
    std::byte* at = RowBytes(block, index);
    std::memmove(at, at + m_rowSize, (target.Count - index - 1) * m_rowSize);
    --target.Count;
    --m_count;
    Renumber(block + 1);
    if (target.Count == 0) {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(block));
        // The blocks either side are neighbours now.
        if (block > 0)
            MergeWithNeighbours(block - 1);
    } else {
        MergeWithNeighbours(block);
    }
}

std::size_t TRowStore::FindBlock(std::size_t row) const
{
    assert(row < m_count);
    auto holds = [&](std::size_t block) {
        return block < m_blocks.size() && row >= m_blocks[block].Start
            && row < m_blocks[block].Start + m_blocks[block].Count;
    };
    if (holds(m_lastBlock))
        return m_lastBlock;
    if (holds(m_lastBlock + 1))
        return ++m_lastBlock;
    if (m_lastBlock > 0 && holds(m_lastBlock - 1))
        return --m_lastBlock;
    auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), row,
        [](std::size_t index, const TBlock& block) { return index < block.Start; });
    m_lastBlock = static_cast<std::size_t>(after - m_blocks.begin()) - 1;
    return m_lastBlock;
}

std::byte* TRowStore::RowBytes(std::size_t block, std::size_t index) const
{
    return m_blocks[block].Bytes.get() + index * m_rowSize;
}

void TRowStore::Encode(std::byte* row, std::span<const TFieldValue> values) const
{
    assert(values.size() == m_columnCount);
    std::byte* present = row + m_columnCount * sizeof(double);
    std::memset(row, 0, m_rowSize);
    for (std::size_t column = 0; column < m_columnCount; ++column) {
        if (!values[column])
            continue;
        std::memcpy(row + column * sizeof(double), &*values[column], sizeof(double));
        present[column / 8] |= std::byte(1 << column % 8);
    }
}

TRowStore::TBlock TRowStore::NewBlock() const
{
    return TBlock { std::make_unique_for_overwrite<std::byte[]>(m_blockRows * m_rowSize) };
}

void TRowStore::Split(std::size_t block)
{
    TBlock right = NewBlock();
    TBlock& left = m_blocks[block];
    std::size_t keep = left.Count / 2;
    right.Start = left.Start + keep;
    right.Count = left.Count - keep;
    std::memcpy(right.Bytes.get(), RowBytes(block, keep), right.Count * m_rowSize);
    left.Count = keep;
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(right));
}

// Keeps every two neighbours holding more than a block's rows, so blocks are
// more than half full on average. Only the pairs around the changed block can
// have fallen to that, and one merge on each side restores it.
void TRowStore::MergeWithNeighbours(std::size_t block)
{
    if (block > 0 && m_blocks[block - 1].Count + m_blocks[block].Count <= m_blockRows)
        MergeIntoPrevious(block--);
    if (block + 1 < m_blocks.size()
        && m_blocks[block].Count + m_blocks[block + 1].Count <= m_blockRows)
        MergeIntoPrevious(block + 1);
}

void TRowStore::MergeIntoPrevious(std::size_t block)
{
    TBlock& previous = m_blocks[block - 1];
    const TBlock& merged = m_blocks[block];
    std::memcpy(RowBytes(block - 1, previous.Count), merged.Bytes.get(), merged.Count * m_rowSize);
    previous.Count += merged.Count;
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(block));
    m_lastBlock = block - 1;
}

void TRowStore::Renumber(std::size_t fromBlock)
{
    for (std::size_t block = std::max<std::size_t>(fromBlock, 1); block < m_blocks.size(); ++block)
        m_blocks[block].Start = m_blocks[block - 1].Start + m_blocks[block - 1].Count;
}
