// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Reading the table's rows, and one record's row as the database holds it now.

#include "sql/SqlProvider.h"

#include "rtl/NumberText.h"
#include "sql/SqlField.h"
#include "sql/SqlSession.h"
#include "sql/SqlValues.h"

std::string TSqlProvider::SelectList(const TSqlSession& session) const
{
    std::vector<std::string> list;
    for (const auto& field : m_fields)
        list.push_back(session.SelectExpression(field));
    return Joined(list, ", ");
}

// A fetch is in a stable order, so that a record keeps its place when
// another user's change is fetched: by the key, else by SQLite's rowid, else
// (PostgreSQL without a key) by every column that has an order, in which
// only an edited record can move and only rows alike in every column change
// places among themselves.
std::string TSqlProvider::FetchOrder() const
{
    std::vector<std::string> order;
    for (std::size_t i : m_key)
        order.push_back(m_fields[i].Quoted);
    if (order.empty() && !m_rowid.empty())
        order.push_back(m_rowid);
    if (order.empty()) {
        for (const auto& field : m_fields) {
            if (!field.Unordered)
                order.push_back(field.Quoted);
        }
    }
    return order.empty() ? "" : " ORDER BY " + Joined(order, ", ");
}

void TSqlProvider::ReadRow(const TSqlSession& session, std::span<const TSqlCell> cells,
    std::span<TFieldValue> row, std::string_view owner) const
{
    for (std::size_t i = 0; i < row.size(); ++i)
        ReadCell(session, m_fields[i], cells[i], row[i], owner);
}

// A record whose value cannot be read is named by its key's values as the
// database holds them, or else by its place in the fetch.
std::string TSqlProvider::RecordNamed(
    const TSqlSession& session, std::span<const TSqlCell> cells, long long place) const
{
    std::vector<std::string> values;
    for (std::size_t i : m_key) {
        TFieldValue value;
        std::string shown;
        try {
            ReadCell(session, m_fields[i], cells[i], value, {});
            shown = value.IsNull()                         ? "NULL"
                : value.IsNumber()                         ? ShortestPlainText(value.Number())
                : m_fields[i].Kind == TFieldType::ftString ? "'" + std::string(value.Text()) + "'"
                                                           : ShownCell(cells[i]);
        } catch (const EDatabaseError&) {
            // A whole number beyond what a field keeps is still shown whole.
            auto number = session.CellInteger(cells[i]);
            shown = number ? std::to_string(*number) : ShownCell(cells[i]);
        }
        values.push_back(m_fields[i].Name + " = " + shown);
    }
    if (values.empty())
        return "the record at " + std::to_string(place);
    return "the record of " + Joined(values, ", ");
}

void TSqlProvider::Fetch(const std::function<void(const TFieldDefs&)>& columnsRead,
    const std::function<void(std::span<const TFieldValue>)>& addRow)
{
    TSqlSession& session = Resolve();
    TFieldDefs defs;
    for (const auto& field : m_fields)
        defs.push_back({ field.Name, field.Kind, field.Size, field.Generated, field.Precision,
            field.Required });
    columnsRead(defs);
    // A table without columns has no rows to give either.
    if (m_fields.empty())
        return;

    std::vector<TFieldValue> row(m_fields.size());
    const std::string owner = Name();
    long long place = 0;
    try {
        session.Read("SELECT " + SelectList(session) + " FROM " + m_table + FetchOrder(), {},
            [&](std::span<const TSqlCell> cells) {
                ++place;
                for (std::size_t i = 0; i < row.size(); ++i) {
                    try {
                        ReadCell(session, m_fields[i], cells[i], row[i], {});
                    } catch (const EDatabaseError& e) {
                        throw EDatabaseError(owner,
                            "table " + m_shownTable + ", " + RecordNamed(session, cells, place)
                                + ": " + e.what());
                    }
                }
                addRow(row);
            });
    } catch (const ESqlLockTimeout&) {
        // A read waits only for a lock on the whole table.
        Raise("reading table " + m_shownTable, ESqlLockTimeout("table"));
    } catch (const ESqlError& e) {
        Raise("reading table " + m_shownTable, e);
    }
}

std::optional<std::vector<TFieldValue>> TSqlProvider::CurrentRow(
    std::span<const TFieldValue> original)
{
    TSqlSession& session = Resolve();
    if (m_key.empty())
        throw EDatabaseError(
            Name(), "table " + m_shownTable + " has no key to find a record by; set KeyFields");
    if (original.size() != m_fields.size())
        throw EDatabaseError(Name(),
            "a record of table " + m_shownTable + " gives " + std::to_string(original.size())
                + " values for its " + std::to_string(m_fields.size()) + " columns");
    const std::string owner = Name();
    std::vector<TSqlParam> params;
    std::vector<std::string> conditions;
    for (std::size_t i : m_key) {
        if (original[i].IsNull()) {
            conditions.push_back(m_fields[i].Quoted + " IS NULL");
            continue;
        }
        CompareParam(session, m_fields[i], original[i], owner, params.emplace_back());
        conditions.push_back(
            session.CompareExpression(m_fields[i]) + " = " + session.Placeholder(params.size()));
    }
    std::vector<TFieldValue> row(m_fields.size());
    long long rows = 0;
    try {
        session.Read("SELECT " + SelectList(session) + " FROM " + m_table + " WHERE "
                + Joined(conditions, " AND "),
            params, [&](std::span<const TSqlCell> cells) {
                if (++rows > 1)
                    return;
                ReadRow(session, cells, row, owner);
            });
    } catch (const ESqlError& e) {
        Raise("reading a record of table " + m_shownTable, e);
    }
    if (rows > 1)
        throw EDatabaseError(Name(),
            "the key of table " + m_shownTable + " finds " + std::to_string(rows)
                + " records, not one");
    if (rows == 0)
        return std::nullopt;
    return row;
}
