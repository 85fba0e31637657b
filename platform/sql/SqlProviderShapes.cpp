// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The shape of each change and the text of its statement, kept by shape.

#include "sql/SqlProvider.h"

#include "sql/ChangeShape.h"
#include "sql/SqlField.h"
#include "sql/SqlValues.h"

#include <algorithm>

// The shape of a change: what each column does in its statement, which
// decides the statement's text and so which prepared statement it takes.
// False for a modify that changes nothing.
bool TSqlProvider::ShapeKey(const TRecordUpdate& update, bool keyOnly, std::string& key) const
{
    const std::size_t count = m_fields.size();
    key.assign(count + 2, '\0');
    key[0] = static_cast<char>(update.Kind);
    char* flags = key.data() + 2;
    if (update.Kind == TUpdateKind::ukInsert) {
        for (std::size_t i = 0; i < count; ++i) {
            // An empty value is left to the column's default.
            if (!update.Current[i].IsNull() && !m_fields[i].Generated)
                flags[i] |= TChangeShapes::Set;
        }
        return true;
    }
    if (update.Kind == TUpdateKind::ukModify) {
        bool any = false;
        // A generated column's value is the database's: one that differs from
        // the original (read back after an earlier apply) is not sent. A
        // change matched on its key alone overwrites another user's, so it
        // writes every column, for the row to hold all that its user saw.
        for (std::size_t i = 0; i < count; ++i) {
            const bool changed = !(update.Current[i] == update.Original[i]);
            const bool rewritten = keyOnly && std::ranges::find(m_key, i) == m_key.end();
            if (m_fields[i].Generated || !(changed || rewritten))
                continue;
            flags[i] |= TChangeShapes::Set;
            any = any || changed;
        }
        if (!any)
            return false;
    }
    // The columns that must still hold their fetched values.
    const bool byKey = keyOnly || m_updateMode != TUpdateMode::upWhereAll;
    if (byKey && m_key.empty())
        throw EDatabaseError(Name(),
            "table " + m_shownTable
                + " has no key to find a record by; set KeyFields, or UpdateMode to upWhereAll");
    key[1] = byKey ? 1 : 0;
    // A delete changes every column, so where a modify matches the columns
    // it changes, a delete matches them all: another user's edit of any is
    // in its way.
    const bool byChanged = byKey && !keyOnly && m_updateMode == TUpdateMode::upWhereChanged;
    const bool matchesAll = !byKey || (byChanged && update.Kind == TUpdateKind::ukDelete);
    for (std::size_t i = 0; i < count; ++i) {
        if (matchesAll || (byChanged && (flags[i] & TChangeShapes::Set)))
            flags[i] |= TChangeShapes::Matched;
    }
    for (std::size_t i : m_key)
        flags[i] |= TChangeShapes::Matched;
    for (std::size_t i = 0; i < count; ++i) {
        if ((flags[i] & TChangeShapes::Matched) && update.Original[i].IsNull())
            flags[i] |= TChangeShapes::NullOriginal;
    }
    return true;
}

const TChangeShape& TSqlProvider::ShapeOf(
    const TSqlSession& session, TUpdateKind kind, const std::string& key)
{
    TChangeShapes& shapes = Shapes();
    if (!shapes.Last || shapes.Last->first != key) {
        auto found = shapes.Shapes.find(key);
        if (found == shapes.Shapes.end())
            found = shapes.Shapes.emplace(key, MakeShape(session, kind, key)).first;
        shapes.Last = &*found;
    }
    return shapes.Last->second;
}

// The statement of a change of this shape, as the flags in key describe it.
TChangeShape TSqlProvider::MakeShape(
    const TSqlSession& session, TUpdateKind kind, std::string_view key) const
{
    const std::size_t count = m_fields.size();
    const bool byKey = key[1] != 0;
    const char* flags = key.data() + 2;
    TChangeShape shape;
    auto next = [&](std::size_t column, bool compare) {
        shape.Sources.push_back({ column, compare });
        return session.Placeholder(shape.Sources.size());
    };
    std::string& sql = shape.Sql;
    // Whether a modify's conditions find its row's rowid in a statement apart.
    bool apart = false;
    if (kind == TUpdateKind::ukInsert) {
        std::vector<std::string> names;
        std::vector<std::string> values;
        for (std::size_t i = 0; i < count; ++i) {
            if (!(flags[i] & TChangeShapes::Set))
                continue;
            names.push_back(m_fields[i].Quoted);
            values.push_back(next(i, false));
        }
        sql = "INSERT INTO " + m_table
            + (names.empty()
                    ? " DEFAULT VALUES"
                    : " (" + Joined(names, ", ") + ") VALUES (" + Joined(values, ", ") + ")");
    } else if (kind == TUpdateKind::ukModify) {
        std::vector<std::string> sets;
        bool setsKey = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (flags[i] & TChangeShapes::Set) {
                sets.push_back(m_fields[i].Quoted + " = " + next(i, false));
                setsKey = setsKey || m_fields[i].Primary;
            }
        }
        sql = "UPDATE " + m_table + " SET " + Joined(sets, ", ");
        // As for an insert, RETURNING is left out where the row can be found
        // by its rowid, which a change of the primary key may change. A key
        // that is the rowid gives it; otherwise it is found first.
        if (!m_rowid.empty() && !setsKey) {
            apart = !m_keyIsRowid || (flags[m_key[0]] & TChangeShapes::NullOriginal);
            if (apart) {
                shape.RowidAt = shape.Sources.size();
                sql += " WHERE " + m_rowid + " = " + next(TChangeShape::RowidSlot, false);
            }
            shape.ReadBack = "SELECT " + SelectList(session) + " FROM " + m_table + " WHERE "
                + m_rowid + " = " + session.Placeholder(1);
        }
    } else {
        sql = "DELETE FROM " + m_table;
    }
    if (kind != TUpdateKind::ukInsert) {
        // By key, the key's columns come first, in the key's order.
        std::vector<std::size_t> matched;
        if (byKey)
            matched = m_key;
        for (std::size_t i = 0; i < count; ++i) {
            if ((flags[i] & TChangeShapes::Matched)
                && std::ranges::find(matched, i) == matched.end())
                matched.push_back(i);
        }
        std::vector<std::string> conditions;
        // Found apart, the conditions' values are numbered from the first.
        const std::size_t before = apart ? shape.Sources.size() : 0;
        for (std::size_t i : matched) {
            if (flags[i] & TChangeShapes::NullOriginal) {
                conditions.push_back(m_fields[i].Quoted + " IS NULL");
                continue;
            }
            if (!apart && !shape.ReadBack.empty() && i == m_key[0])
                shape.RowidAt = shape.Sources.size();
            const std::string placeholder = next(i, true);
            conditions.push_back(session.CompareExpression(m_fields[i]) + " = "
                + (apart ? session.Placeholder(shape.Sources.size() - before) : placeholder));
        }
        if (apart)
            shape.Find = "SELECT " + m_rowid + " FROM " + m_table + " WHERE "
                + Joined(conditions, " AND ");
        else
            sql += " WHERE " + Joined(conditions, " AND ");
        // A row found apart is changed by its rowid alone. Otherwise the
        // conditions must hold the whole primary key, each column compared
        // as itself: two texts of one time both equal it by julianday().
        bool wholeKey = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!m_fields[i].Primary)
                continue;
            wholeKey = (flags[i] & TChangeShapes::Matched)
                && !(flags[i] & TChangeShapes::NullOriginal)
                && session.CompareExpression(m_fields[i]) == m_fields[i].Quoted;
            if (!wholeKey)
                break;
        }
        shape.OneRowAtMost = apart || wholeKey;
    } else {
        // One row of values.
        shape.OneRowAtMost = true;
    }
    // SQLite's RETURNING fills a temporary table at every statement, which
    // costs several times the insert itself; a row just inserted is read back
    // by its rowid instead, before the change counts as done.
    if (kind == TUpdateKind::ukInsert && !m_rowid.empty())
        shape.ReadBack = "SELECT " + SelectList(session) + " FROM " + m_table + " WHERE " + m_rowid
            + " = " + session.Placeholder(1);
    else if (kind != TUpdateKind::ukDelete && shape.ReadBack.empty())
        sql += " RETURNING " + SelectList(session);
    return shape;
}

// The statement that inserts so many rows of the shape at once.
const std::string& TSqlProvider::InsertsAtOnce(
    const TSqlSession& session, const TChangeShape& shape, std::size_t rows)
{
    TChangeShapes& shapes = Shapes();
    std::string& sql = shapes.AtOnce[{ &shape, rows }];
    if (!sql.empty())
        return sql;
    std::vector<std::string> names;
    for (const auto& source : shape.Sources)
        names.push_back(m_fields[source.Column].Quoted);
    std::vector<std::string> tuples;
    std::size_t placeholder = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        std::vector<std::string> values;
        for (std::size_t j = 0; j < shape.Sources.size(); ++j)
            values.push_back(session.Placeholder(++placeholder));
        tuples.push_back("(" + Joined(values, ", ") + ")");
    }
    sql = "INSERT INTO " + m_table + " (" + Joined(names, ", ") + ") VALUES "
        + Joined(tuples, ", ");
    // Read back as the shape's own statement is, where it is not by rowid.
    if (shape.ReadBack.empty())
        sql += " RETURNING " + SelectList(session);
    return sql;
}
