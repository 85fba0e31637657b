// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "dbclient/RowStore.h"

#include "rtl/EnumTable.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Large enough that a million rows take a few hundred blocks, small enough
// that moving half a block for an insert stays a few microseconds.
constexpr std::size_t BlockBytes = 64 * 1024;

// A text's place in a row: its length byte and up to InlineTextBytes of it,
// or the LongText mark with the length and address of its own allocation. A
// row holds the texts a value holds itself, so reading one allocates nothing.
constexpr std::size_t InlineTextBytes = TFieldValue::ShortTextBytes;
constexpr std::size_t TextSlotBytes = InlineTextBytes + 1;
constexpr std::uint8_t LongText = 0xFF;
constexpr std::size_t LongLengthAt = 8;
constexpr std::size_t LongAddressAt = 16;
static_assert(InlineTextBytes < LongText);
static_assert(LongAddressAt + sizeof(char*) <= TextSlotBytes);

template <class T> T Load(const std::byte* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T> void Store(std::byte* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

std::string_view TextIn(const std::byte* slot)
{
    auto length = Load<std::uint8_t>(slot);
    if (length != LongText)
        return { reinterpret_cast<const char*>(slot + 1), length };
    return { Load<const char*>(slot + LongAddressAt), Load<std::size_t>(slot + LongLengthAt) };
}

bool BitOf(const std::byte* bits, std::size_t bit)
{
    return (bits[bit / 8] & std::byte(1 << bit % 8)) != std::byte(0);
}

void FreeText(std::byte* slot)
{
    if (Load<std::uint8_t>(slot) == LongText)
        delete[] Load<char*>(slot + LongAddressAt);
}

} // namespace

TRowStore::TStorage TRowStore::StorageOf(TFieldType type)
{
    struct TKindStorage {
        TFieldType Type;
        TStorage Storage;
    };
    static constexpr TKindStorage KindStorages[] = {
        { TFieldType::ftInteger, TStorage::Integer },
        { TFieldType::ftFloat, TStorage::Number },
        { TFieldType::ftDateTime, TStorage::Number },
        { TFieldType::ftString, TStorage::Text },
        { TFieldType::ftBoolean, TStorage::Flag },
        { TFieldType::ftLargeint, TStorage::Number },
        { TFieldType::ftBlob, TStorage::Text },
    };
    static_assert(
        RowsFollowTheEnum<TKindStorage>(KindStorages, &TKindStorage::Type, FieldTypeCount),
        "one row per TFieldType, in its order");
    auto* kind = RowOf<TKindStorage>(KindStorages, type);
    assert(kind);
    return kind->Storage;
}

TRowStore::TRowStore(std::span<const TFieldType> columnTypes)
    : m_types(columnTypes.begin(), columnTypes.end())
{
    std::size_t offset = 0;
    // Each column's bit says whether it holds a value; a yes/no's value is
    // the bit after it.
    std::size_t bit = 0;
    for (auto type : columnTypes) {
        auto storage = StorageOf(type);
        if (storage == TStorage::Text)
            m_textColumns.push_back(m_columns.size());
        m_columns.push_back({ storage, offset, bit });
        offset += storage == TStorage::Number ? sizeof(double)
            : storage == TStorage::Integer    ? sizeof(std::int32_t)
            : storage == TStorage::Text       ? TextSlotBytes
                                              : 0;
        bit += storage == TStorage::Flag ? 2 : 1;
    }
    m_presentOffset = offset;
    m_tagOffset = offset + (bit + 7) / 8;
    m_rowSize = m_tagOffset + sizeof(std::uint32_t);
    // Very wide rows still share a block.
    m_blockRows = std::max<std::size_t>(BlockBytes / m_rowSize, 4);
}

TRowStore::~TRowStore()
{
    if (m_textColumns.empty())
        return;
    for (std::size_t block = 0; block < m_blocks.size(); ++block) {
        for (std::size_t index = 0; index < m_blocks[block].Count; ++index)
            FreeTexts(RowBytes(block, index));
    }
}

TFieldValue TRowStore::Value(std::size_t row, std::size_t column) const
{
    assert(column < m_columns.size());
    std::size_t block = FindBlock(row);
    return Decode(RowBytes(block, row - m_blocks[block].Start), column);
}

void TRowStore::ReadRow(std::size_t row, std::span<TFieldValue> values) const
{
    assert(values.size() == m_columns.size());
    std::size_t block = FindBlock(row);
    const std::byte* bytes = RowBytes(block, row - m_blocks[block].Start);
    for (std::size_t column = 0; column < m_columns.size(); ++column)
        values[column] = Decode(bytes, column);
}

std::uint32_t TRowStore::Tag(std::size_t row) const
{
    std::size_t block = FindBlock(row);
    return TagAt(RowBytes(block, row - m_blocks[block].Start) + m_tagOffset);
}

void TRowStore::SetTag(std::size_t row, std::uint32_t tag)
{
    std::size_t block = FindBlock(row);
    std::byte* at = RowBytes(block, row - m_blocks[block].Start) + m_tagOffset;
    m_blocks[block].Tagged += std::size_t { tag != 0 } - std::size_t { TagAt(at) != 0 };
    Store(at, tag);
}

void TRowStore::WriteRow(std::size_t row, std::span<const TFieldValue> values)
{
    if (!m_textColumns.empty())
        CopyLongTexts(values);
    std::size_t block = FindBlock(row);
    std::byte* bytes = RowBytes(block, row - m_blocks[block].Start);
    FreeTexts(bytes);
    Encode(bytes, values);
}

void TRowStore::Insert(std::size_t row, std::span<const TFieldValue> values, std::uint32_t tag)
{
    assert(row <= m_count);
    if (!m_textColumns.empty())
        CopyLongTexts(values);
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
    Store(at + m_tagOffset, tag);
    ++target.Count;
    target.Tagged += tag != 0;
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
    FreeTexts(at);
    target.Tagged -= TagAt(at + m_tagOffset) != 0;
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

TFieldValue TRowStore::Decode(const std::byte* row, std::size_t column) const
{
    const std::byte* present = row + m_presentOffset;
    auto [storage, offset, bit] = m_columns[column];
    if (!BitOf(present, bit))
        return {};
    switch (storage) {
    case TStorage::Number:
        return Load<double>(row + offset);
    case TStorage::Integer:
        return Load<std::int32_t>(row + offset);
    case TStorage::Flag:
        return BitOf(present, bit + 1);
    case TStorage::Text:
        return TextIn(row + offset);
    }
    return {};
}

void TRowStore::CopyLongTexts(std::span<const TFieldValue> values)
{
    assert(values.size() == m_columns.size());
    m_longTexts.clear();
    for (auto column : m_textColumns) {
        const TFieldValue& value = values[column];
        if (value.IsNull() || value.Text().size() <= InlineTextBytes)
            continue;
        std::string_view text = value.Text();
        m_longTexts.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
        std::memcpy(m_longTexts.back().get(), text.data(), text.size());
    }
}

void TRowStore::Encode(std::byte* row, std::span<const TFieldValue> values)
{
    std::byte* present = row + m_presentOffset;
    auto longText = m_longTexts.begin();
    // Byte stores may alias anything, so the columns are read through a local
    // pointer that the compiler need not load again after each of them.
    const TColumn* columns = m_columns.data();
    // The bitmap is gathered a byte at a time and each byte stored once, as
    // its columns come in order: a byte read back as soon as it is written
    // stalls the processor.
    unsigned bits = 0;
    std::size_t bitsDone = 0;
    auto addBit = [&](bool set) {
        bits |= unsigned { set } << bitsDone % 8;
        if (++bitsDone % 8 == 0) {
            present[bitsDone / 8 - 1] = static_cast<std::byte>(bits);
            bits = 0;
        }
    };
    for (std::size_t column = 0; column < values.size(); ++column) {
        const TFieldValue& value = values[column];
        auto [storage, offset, bit] = columns[column];
        addBit(!value.IsNull());
        // An empty column's bytes are never read, except a text's first, which
        // tells whether the row owns a copy of a long text.
        if (value.IsNull()) {
            if (storage == TStorage::Text)
                Store<std::uint8_t>(row + offset, 0);
            else if (storage == TStorage::Flag)
                addBit(false);
            continue;
        }
        switch (storage) {
        case TStorage::Number:
            Store(row + offset, value.Number());
            break;
        case TStorage::Integer:
            assert(value.Number() == static_cast<std::int32_t>(value.Number()));
            Store(row + offset, static_cast<std::int32_t>(value.Number()));
            break;
        case TStorage::Flag:
            assert(value.Number() == 0 || value.Number() == 1);
            addBit(value.Number() != 0);
            break;
        case TStorage::Text: {
            std::byte* at = row + offset;
            std::string_view text = value.Text();
            if (text.size() <= InlineTextBytes) {
                Store(at, static_cast<std::uint8_t>(text.size()));
                // All the bytes the value holds a short text in: a copy of a
                // fixed size is a few moves instead of a call.
                std::memcpy(at + 1, text.data(), InlineTextBytes);
            } else {
                Store(at, LongText);
                Store(at + LongLengthAt, text.size());
                Store(at + LongAddressAt, (longText++)->release());
            }
            break;
        }
        }
    }
    if (bitsDone % 8 != 0)
        present[bitsDone / 8] = static_cast<std::byte>(bits);
}

void TRowStore::FreeTexts(std::byte* row) const
{
    for (auto column : m_textColumns)
        FreeText(row + m_columns[column].Offset);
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
    for (std::size_t index = 0; index < right.Count; ++index)
        right.Tagged += TagAt(right.Bytes.get() + index * m_rowSize + m_tagOffset) != 0;
    left.Count = keep;
    left.Tagged -= right.Tagged;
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
    previous.Tagged += merged.Tagged;
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(block));
    m_lastBlock = block - 1;
}

void TRowStore::Renumber(std::size_t fromBlock)
{
    for (std::size_t block = std::max<std::size_t>(fromBlock, 1); block < m_blocks.size(); ++block)
        m_blocks[block].Start = m_blocks[block - 1].Start + m_blocks[block - 1].Count;
}
