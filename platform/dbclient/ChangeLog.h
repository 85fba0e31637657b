// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "dbclient/Provider.h"
#include "dbclient/RowStore.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

// What a table changed since its rows were fetched, a record at a time, as
// the row engine's tags name the records. A row that never changed has tag 0.
//
// A table may append a million records, each a pending insert, so an insert
// costs nothing here but its tag: the tags of inserted rows carry InsertedBit,
// and only records with values to give back (edited or deleted rows as they
// were fetched) have an entry. Tags grow in the order records first changed,
// which is the order an apply sends them in, so the entries lie in one array
// in that order, and the values they give back, packed as the table's own
// rows are, in a row store of the same order: a change costs the same however
// many are pending, and keeps little more than its record's bytes.
//
// Count() is the number of operations logged, each post and each delete one,
// as the table has always counted its pending changes.
class TChangeLog {
public:
    static constexpr std::uint32_t InsertedBit = 0x8000'0000;

    // A fetched record edited or deleted; its values as fetched are the
    // log's row of the same index.
    struct TEntry {
        // Its tag, which is its sequence.
        std::uint32_t Tag { 0 };
        // Where a deleted row stood, to put it back there on a cancel. A
        // table counts its records in an int.
        std::uint32_t DeletedAt { 0 };
        int Operations { 0 };
        TUpdateKind Kind { TUpdateKind::ukModify };
    };

    // Forgets every change, for a table of these columns.
    void Reset(std::span<const TFieldType> columnTypes);

    int Count() const { return m_operations; }
    bool Empty() const { return m_operations == 0; }

    // Each returns the tag the row carries from now on.
    std::uint32_t Inserted();
    // before: the row's values ahead of its first change; read only for an
    // untouched row, as NeedsOriginal tells.
    std::uint32_t Modified(std::uint32_t tag, std::span<const TFieldValue> before);
    void Deleted(std::uint32_t tag, std::span<const TFieldValue> before, std::size_t at);
    static bool NeedsOriginal(std::uint32_t tag) { return tag == 0; }

    static bool IsInsert(std::uint32_t tag) { return (tag & InsertedBit) != 0; }
    // The order in which records first changed.
    static std::uint32_t Sequence(std::uint32_t tag) { return tag & ~InsertedBit; }
    // The highest sequence given since the log was last empty; sequences
    // are given one after another from 1.
    std::uint32_t LastSequence() const { return m_lastSequence; }

    // The entries of edited and deleted records, in the order of their tags.
    std::span<const TEntry> Entries() const { return m_entries; }
    // Reads the entry's record as it was fetched, one value per column.
    void ReadOriginal(const TEntry& entry, std::span<TFieldValue> values) const
    {
        m_originals->ReadRow(static_cast<std::size_t>(&entry - m_entries.data()), values);
    }
    // After an apply: the records of these tags, given in the order of their
    // sequences, have nothing pending any more, and nor have records inserted
    // and deleted again, which had nothing to send. Entries found before are gone.
    void ForgetApplied(std::span<const std::uint32_t> tags);
    void Clear();

private:
    std::uint32_t NextSequence();
    TEntry* Find(std::uint32_t tag);
    // The edits of an inserted record after its insert, which it no longer keeps.
    int TakeLaterEdits(std::uint32_t tag);
    void Append(std::uint32_t tag, TUpdateKind kind, std::span<const TFieldValue> before,
        std::size_t deletedAt);

    std::vector<TFieldType> m_columnTypes;
    std::vector<TEntry> m_entries;
    // Made at the first entry, so that a log of inserts alone has none.
    std::unique_ptr<TRowStore> m_originals;
    // Operations beyond the first of inserted records still in the table.
    std::unordered_map<std::uint32_t, int> m_laterEdits;
    // Operations of records inserted and deleted again, which have nothing to send.
    int m_droppedOperations { 0 };
    std::uint32_t m_lastSequence { 0 };
    int m_operations { 0 };
};
