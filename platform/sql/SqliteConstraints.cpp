// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// What an SQLite table's declaration and the open file let a user change.

#include "sql/SqliteSession.h"

#include <sqlite3.h>

#include <unistd.h>

std::vector<std::string> TSqliteSession::RequiredColumns(const TSqlTable& table)
{
    std::vector<std::string> names;
    TSqlParam name { TSqlParam::TKind::Text, 0, 0, table.Name };
    // SQLite keeps a default as its SQL text, so DEFAULT NULL reads as the
    // word NULL, which gives a NOT NULL column no value either.
    Run("SELECT name FROM pragma_table_info(?1) WHERE \"notnull\" AND (dflt_value IS NULL OR "
        "upper(dflt_value) = 'NULL')",
        std::span(&name, 1),
        [&](std::span<const TSqlCell> row) { names.emplace_back(row[0].Text); });
    return names;
}

std::string TSqliteSession::WhyReadOnly(const TSqlTable&)
{
    if (sqlite3_db_readonly(m_handle, "main") == 1) {
        // SQLite opens a file the user may not write read-only without a
        // word; otherwise the connection asked for it (QSQLITE_OPEN_READONLY).
        const char* file = sqlite3_db_filename(m_handle, "main");
        if (file && *file && access(file, W_OK) != 0)
            return m_description + " is a file the user may not write";
        return m_description + " is open read-only";
    }
    bool queryOnly = false;
    Run("PRAGMA query_only", {},
        [&](std::span<const TSqlCell> row) { queryOnly = row[0].Integer != 0; });
    if (queryOnly)
        return m_description + " takes no changes (PRAGMA query_only)";
    return {};
}
