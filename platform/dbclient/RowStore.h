// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "db/FieldType.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

// Rows of a fixed set of columns, each value empty or of its column's kind.
//
// Rows are packed bytes in blocks of about 64 KB: a row is its columns' values side by side, each
// as wide as its kind needs (a number 8 bytes, an integer 4, a text 24), followed by a bitmap of
// the columns that hold a value and of the yes/no values, a bit each, and by the row's 4-byte tag.
// A text of up to 23 bytes lies in the row itself; a longer one is allocated on its own and the row
// holds its length and address. A million records then cost a few hundred allocations instead of
// one each, an edit rewrites one row, and an insert or a delete moves the rest of one block, never
// the rest of the table: a long text moves with its row as its address, never as its bytes. The tag
// lets the store's owner follow a row while inserts and deletes shift its position; lying in the
// row's bytes, it moves with the row at no cost of its own, and each block counts its tagged rows,
// so that the few changed rows of a large table are found without reading the others. A full block
// splits in two; two neighbours that would fit in one are merged, so blocks stay more than half
// full on average. The last block found is remembered, which makes a cursor walking row by row find
// each row in constant time; other rows are found by binary search over the blocks.
class TRowStore {
public:
    explicit TRowStore(std::span<const TFieldType> columnTypes);
    // Frees the long texts.
    ~TRowStore();
    TRowStore(const TRowStore&) = delete;
    TRowStore& operator=(const TRowStore&) = delete;

    std::size_t ColumnCount() const { return m_columns.size(); }
    std::span<const TFieldType> ColumnTypes() const { return m_types; }
    std::size_t Count() const { return m_count; }

    TFieldValue Value(std::size_t row, std::size_t column) const;
    // Every values span holds ColumnCount() values, each empty or of its
    // column's kind: a number, a whole number of 32 bits for an integer
    // column and one within 2^53 of 0 for a large integer, a text for a text
    // column, 1 or 0 for a yes/no.
    void ReadRow(std::size_t row, std::span<TFieldValue> values) const;
    void WriteRow(std::size_t row, std::span<const TFieldValue> values);
    // The row's tag; 0 for a row inserted without one.
    std::uint32_t Tag(std::size_t row) const;
    // Changes the row's tag; its values stay.
    void SetTag(std::size_t row, std::uint32_t tag);
    // Calls visit(row, tag) for each row whose tag is not 0, in row order;
    // blocks without one are passed over unread.
    template <class TVisit> void ForEachTagged(TVisit visit) const
    {
        for (const TBlock& rows : m_blocks) {
            const std::byte* tagAt = rows.Bytes.get() + m_tagOffset;
            std::size_t left = rows.Tagged;
            for (std::size_t index = 0; left > 0 && index < rows.Count;
                 ++index, tagAt += m_rowSize) {
                if (std::uint32_t tag = TagAt(tagAt); tag != 0) {
                    visit(rows.Start + index, tag);
                    --left;
                }
            }
        }
    }
    // row == Count() appends. WriteRow keeps the row's tag.
    void Insert(std::size_t row, std::span<const TFieldValue> values, std::uint32_t tag = 0);
    void Delete(std::size_t row);

private:
    // How a column's values lie in a row.
    enum class TStorage { Number, Integer, Flag, Text };

    struct TColumn {
        TStorage Storage;
        // Where the value lies in a row; a yes/no has no bytes of its own.
        std::size_t Offset;
        // The column's bit in the bitmap; a yes/no's value is the next one.
        std::size_t Bit;
    };

    struct TBlock {
        std::unique_ptr<std::byte[]> Bytes;
        // The table's row index of the block's first row.
        std::size_t Start { 0 };
        std::size_t Count { 0 };
        // How many of its rows have a tag other than 0.
        std::size_t Tagged { 0 };
    };

    static std::uint32_t TagAt(const std::byte* at)
    {
        std::uint32_t tag;
        std::memcpy(&tag, at, sizeof tag);
        return tag;
    }

    std::size_t FindBlock(std::size_t row) const;
    std::byte* RowBytes(std::size_t block, std::size_t index) const;
    static TStorage StorageOf(TFieldType type);
    TFieldValue Decode(const std::byte* row, std::size_t column) const;
    // Copies the texts too long for a row before any row changes, so that a
    // failed allocation changes nothing; Encode then takes them.
    void CopyLongTexts(std::span<const TFieldValue> values);
    void Encode(std::byte* row, std::span<const TFieldValue> values);
    void FreeTexts(std::byte* row) const;
    TBlock NewBlock() const;
    void Split(std::size_t block);
    void MergeWithNeighbours(std::size_t block);
    void MergeIntoPrevious(std::size_t block);
    void Renumber(std::size_t fromBlock);

    std::vector<TFieldType> m_types;
    std::vector<TColumn> m_columns;
    std::vector<std::size_t> m_textColumns;
    // Where the bitmap of the columns that hold a value, and of the yes/no
    // values, starts in a row.
    std::size_t m_presentOffset;
    std::size_t m_tagOffset;
    std::size_t m_rowSize;
    std::size_t m_blockRows;
    std::size_t m_count { 0 };
    std::vector<TBlock> m_blocks;
    std::vector<std::unique_ptr<char[]>> m_longTexts;
    mutable std::size_t m_lastBlock { 0 };
};
