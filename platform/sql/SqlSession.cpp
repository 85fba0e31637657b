// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqlSession.h"

std::string Placeholder(TSqlDialect dialect, std::size_t index)
{
    return (dialect == TSqlDialect::PostgreSQL ? "$" : "?") + std::to_string(index);
}

std::string QuoteIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
