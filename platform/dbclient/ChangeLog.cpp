// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "dbclient/ChangeLog.h"

#include "rtl/Exception.h"

#include <cassert>
#include <climits>

std::uint32_t TChangeLog::NextSequence()
{
    if (m_lastSequence + 1 >= InsertedBit || m_operations == INT_MAX)
        throw EDatabaseError("Too many pending changes; apply or cancel them first");
    return ++m_lastSequence;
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
        m_entries[tag] = { TUpdateKind::ukModify, { before.begin(), before.end() }, 0, 1 };
    } else if (IsInsert(tag)) {
        ++m_laterEdits[tag];
    } else {
        ++m_entries.at(tag).Operations;
    }
    ++m_operations;
    return tag;
}

void TChangeLog::Deleted(std::uint32_t tag, std::span<const TFieldValue> before, std::size_t at)
{
    if (tag == 0) {
        m_entries[NextSequence()]
            = { TUpdateKind::ukDelete, { before.begin(), before.end() }, at, 1 };
    } else if (IsInsert(tag)) {
        int operations = OperationsOf(tag) + 1;
        m_laterEdits.erase(tag);
        m_entries[tag] = { std::nullopt, {}, at, operations };
    } else {
        TEntry& entry = m_entries.at(tag);
        entry.Kind = TUpdateKind::ukDelete;
        entry.DeletedAt = at;
        ++entry.Operations;
    }
    ++m_operations;
}

int TChangeLog::OperationsOf(std::uint32_t tag) const
{
    if (auto entry = m_entries.find(tag); entry != m_entries.end())
        return entry->second.Operations;
    assert(IsInsert(tag));
    auto later = m_laterEdits.find(tag);
    return 1 + (later != m_laterEdits.end() ? later->second : 0);
}

void TChangeLog::Forget(std::uint32_t tag)
{
    m_operations -= OperationsOf(tag);
    m_entries.erase(tag);
    m_laterEdits.erase(tag);
    if (m_operations == 0)
        Clear();
}

void TChangeLog::Clear()
{
    m_entries.clear();
    m_laterEdits.clear();
    m_lastSequence = 0;
    m_operations = 0;
}
