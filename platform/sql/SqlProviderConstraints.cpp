// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// What the table lets a user change: the columns a record must give, and
// whether its rows can be changed at all.

#include "sql/SqlProvider.h"

#include "sql/SqlField.h"
#include "sql/SqlSession.h"

#include <algorithm>

void TSqlProvider::MarkRequired(TSqlSession& session, const TSqlTable& table,
    const std::vector<TSqlColumn>& columns, const std::vector<std::size_t>& columnOf,
    const std::string& shownTable, std::vector<TSqlField>& fields) const
{
    std::vector<std::string> required;
    try {
        required = session.RequiredColumns(table);
    } catch (const ESqlError& e) {
        Raise("reading the required columns of table " + shownTable, e);
    }
    // A rowid and a generated column get their values from the database.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TSqlColumn& column = columns[columnOf[i]];
        fields[i].Required = !column.Rowid && !column.Generated
            && std::ranges::find(required, column.Name) != required.end();
    }
}

std::string TSqlProvider::ReadOnlyReason()
{
    TSqlSession& session = Resolve();
    const std::string refused = "Cannot modify table " + m_shownTable + ": ";
    // Without a key a change cannot tell one of two equal rows from the other.
    if (m_key.empty())
        return refused + "it has no primary key; give it one, or set "
            + (Name().empty() ? "the provider's KeyFields" : Name() + ".KeyFields")
            + " to the columns that identify a record";
    std::string why;
    try {
        why = session.WhyReadOnly(*m_catalogTable);
    } catch (const ESqlError& e) {
        Raise("reading the rights on table " + m_shownTable, e);
    }
    return why.empty() ? why : refused + why;
}
