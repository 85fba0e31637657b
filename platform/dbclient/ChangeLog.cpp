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
    assert(m_width == 0 || before.size() == m_width);
    m_entries.reserve(m_entries.size() + 1);
    const std::size_t had = m_originals.size();
    try {
        m_originals.insert(m_originals.end(), before.begin(), before.end());
    } catch (...) {
        // A long text that could not be copied leaves the log as it was.
        m_originals.resize(had);
        throw;
    }
    m_width = before.size();
    m_entries.push_back({ tag, kind, 1, deletedAt, m_originals.size() - m_width });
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
        entry.DeletedAt = at;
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
    // The entries left, and their values, close up.
    std::size_t kept = 0;
    for (auto& logged : m_entries) {
        if (logged.Operations == 0)
            continue;
        std::move(m_originals.begin() + static_cast<std::ptrdiff_t>(logged.OriginalAt),
            m_originals.begin() + static_cast<std::ptrdiff_t>(logged.OriginalAt + m_width),
            m_originals.begin() + static_cast<std::ptrdiff_t>(kept * m_width));
        logged.OriginalAt = kept * m_width;
        m_entries[kept++] = logged;
    }
    m_entries.resize(kept);
    m_originals.resize(kept * m_width);
}

void TChangeLog::Clear()
{
    m_entries.clear();
    m_originals.clear();
    m_width = 0;
    m_laterEdits.clear();
    m_droppedOperations = 0;
    m_lastSequence = 0;
    m_operations = 0;
}
