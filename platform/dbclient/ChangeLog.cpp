// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "dbclient/ChangeLog.h"

#include "rtl/Exception.h"

#include <algorithm>
#include <cassert>
#include <climits>

std::uint32_t TChangeLog::NextSequence()
{
    if (m_lastSequence + 1 >= InsertedBit || m_operations == INT_MAX)
        throw EDatabaseError("Too many pending changes; apply or cancel them first");
    return ++m_lastSequence;
}

TChangeLog::TEntry* TChangeLog::Find(std::uint32_t tag)
{
    auto found = std::ranges::lower_bound(m_entries, tag, {}, &TEntry::Tag);
    assert(found != m_entries.end() && found->Tag == tag);
    return &*found;
}

int TChangeLog::TakeLaterEdits(std::uint32_t tag)
{
    auto later = m_laterEdits.find(tag);
    if (later == m_laterEdits.end())
        return 0;
    int edits = later->second;
    m_laterEdits.erase(later);
    return edits;
}

// A new sequence is above every entry's, so the entries stay in order.
void TChangeLog::Append(
    std::uint32_t tag, TUpdateKind kind, std::span<const TFieldValue> before, std::size_t deletedAt)
{
    assert(before.size() == m_columnTypes.size());
    if (!m_originals)
        m_originals = std::make_unique<TRowStore>(m_columnTypes);
    // Room first, so that a failure at either step leaves the log as it was.
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(std::max<std::size_t>(64, 2 * m_entries.size()));
    m_originals->Insert(m_originals->Count(), before);
    m_entries.push_back({ tag, static_cast<std::uint32_t>(deletedAt), 1, kind });
}

std::uint32_t TChangeLog::Inserted()
{
    std::uint32_t tag = NextSequence() | InsertedBit;
    ++m_operations;
    return tag;
}

std::uint32_t TChangeLog::Modified(std::uint32_t tag, std::span<const TFieldValue> before)
{
    if (tag == 0) {
        tag = NextSequence();
        Append(tag, TUpdateKind::ukModify, before, 0);
    } else if (IsInsert(tag)) {
        ++m_laterEdits[tag];
    } else {
        ++Find(tag)->Operations;
    }
    ++m_operations;
    return tag;
}

void TChangeLog::Deleted(std::uint32_t tag, std::span<const TFieldValue> before, std::size_t at)
{
    if (tag == 0) {
        Append(NextSequence(), TUpdateKind::ukDelete, before, at);
    } else if (IsInsert(tag)) {
        // Its insert, its later edits and this delete.
        m_droppedOperations += 1 + TakeLaterEdits(tag) + 1;
    } else {
        TEntry& entry = *Find(tag);
        entry.Kind = TUpdateKind::ukDelete;
        entry.DeletedAt = static_cast<std::uint32_t>(at);
        ++entry.Operations;
    }
    ++m_operations;
}

void TChangeLog::ForgetApplied(std::span<const std::uint32_t> tags)
{
    m_operations -= m_droppedOperations;
    m_droppedOperations = 0;
    // Entries and tags both follow the sequence, so one walk finds them all.
    auto entry = m_entries.begin();
    for (auto tag : tags) {
        if (IsInsert(tag)) {
            m_operations -= 1 + TakeLaterEdits(tag);
            continue;
        }
        while (entry != m_entries.end() && entry->Tag < tag)
            ++entry;
        assert(entry != m_entries.end() && entry->Tag == tag);
        m_operations -= entry->Operations;
        entry->Operations = 0;
    }
    if (m_operations == 0) {
        Clear();
        return;
    }
    // The entries left, and their values, close up; the values into a new
    // store, so that one that cannot be made leaves the log whole.
    auto kept = std::make_unique<TRowStore>(m_columnTypes);
    std::vector<TFieldValue> values(m_columnTypes.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].Operations == 0)
            continue;
        m_originals->ReadRow(i, values);
        kept->Insert(kept->Count(), values);
    }
    std::erase_if(m_entries, [](const TEntry& logged) { return logged.Operations == 0; });
    m_originals = std::move(kept);
}

void TChangeLog::Reset(std::span<const TFieldType> columnTypes)
{
    Clear();
    m_columnTypes.assign(columnTypes.begin(), columnTypes.end());
}

void TChangeLog::Clear()
{
    m_entries.clear();
    m_originals.reset();
    m_laterEdits.clear();
    m_droppedOperations = 0;
    m_lastSequence = 0;
    m_operations = 0;
}
