// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "dbclient/Provider.h"

#include <cstdint>
#include <map>
#include <optional>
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
// which is the order an apply sends them in.
//
// Count() is the number of operations logged, each post and each delete one,
// as the table has always counted its pending changes.
class TChangeLog {
public:
    static constexpr std::uint32_t InsertedBit = 0x8000'0000;

    struct TEntry {
        // None for a record inserted and then deleted: nothing to send.
        std::optional<TUpdateKind> Kind;
        // The values as fetched, for a modify or a delete.
        std::vector<TFieldValue> Original;
        // Where a deleted row stood, to put it back there on a cancel.
        std::size_t DeletedAt { 0 };
        int Operations { 0 };
    };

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

    // The entries of edited and deleted records, by tag.
    const std::map<std::uint32_t, TEntry>& Entries() const { return m_entries; }
    // How many operations the record of this tag counts for.
    int OperationsOf(std::uint32_t tag) const;
    // The record of this tag has nothing pending any more.
    void Forget(std::uint32_t tag);
    void Clear();

private:
    std::uint32_t NextSequence();

    std::map<std::uint32_t, TEntry> m_entries;
    // Operations beyond the first of inserted records still in the table.
    std::unordered_map<std::uint32_t, int> m_laterEdits;
    std::uint32_t m_lastSequence { 0 };
    int m_operations { 0 };
};
