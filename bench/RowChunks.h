// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Rows kept in chunks that never move, as a careful reader keeps what it
// reads without knowing beforehand how many rows come.
template <typename TRow> class TRowChunks {
public:
    TRow& Add()
    {
        if (m_used == ChunkRows) {
            // Left uninitialised: the reader fills every row it adds.
            m_chunks.emplace_back(new TRow[ChunkRows]);
            m_used = 0;
        }
        ++m_count;
        return m_chunks.back()[m_used++];
    }
    std::size_t Count() const { return m_count; }

private:
    static constexpr std::size_t ChunkRows = 4096;
    std::vector<std::unique_ptr<TRow[]>> m_chunks;
    std::size_t m_used { ChunkRows };
    std::size_t m_count { 0 };
};
