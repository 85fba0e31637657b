// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// What a PostgreSQL table's declaration, the role's rights and the session
// let a user change. As for the other catalog queries, every function,
// operator and type is named with its schema.

#include "sql/PgSession.h"

std::vector<std::string> TPgSession::RequiredColumns(const TSqlTable& table)
{
    std::vector<std::string> names;
    // NOT NULL on the column or on its domain; a serial has a default, an
    // identity makes its value. A BEFORE INSERT trigger may give a value
    // that no catalog tells of, so on such a table no column is required.
    TSqlParam oid { TSqlParam::TKind::Integer, table.Oid, 0, {} };
    Read("SELECT a.attname FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t "
         "ON t.oid OPERATOR(pg_catalog.=) a.atttypid "
         "WHERE a.attrelid OPERATOR(pg_catalog.=) $1::pg_catalog.oid "
         "AND a.attnum OPERATOR(pg_catalog.>) 0::pg_catalog.int2 AND NOT a.attisdropped "
         "AND (a.attnotnull OR (t.typtype OPERATOR(pg_catalog.=) 'd'::pg_catalog.\"char\" "
         "AND t.typnotnull)) "
         "AND NOT a.atthasdef AND t.typdefaultbin IS NULL "
         "AND a.attidentity OPERATOR(pg_catalog.=) ''::pg_catalog.\"char\" "
         "AND a.attgenerated OPERATOR(pg_catalog.=) ''::pg_catalog.\"char\" "
         "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_trigger g "
         "WHERE g.tgrelid OPERATOR(pg_catalog.=) a.attrelid AND NOT g.tgisinternal "
         "AND g.tgenabled OPERATOR(pg_catalog.<>) 'D'::pg_catalog.\"char\" "
         // Row, before and insert: the low three bits of tgtype.
         "AND (g.tgtype::pg_catalog.int4 OPERATOR(pg_catalog.&) 7) OPERATOR(pg_catalog.=) 7) "
         "ORDER BY a.attnum",
        std::span(&oid, 1),
        [&](std::span<const TSqlCell> row) { names.emplace_back(row[0].Text); });
    return names;
}

std::string TPgSession::WhyReadOnly(const TSqlTable& table)
{
    // A change needs all three rights: one the role lacks would fail only at
    // the save, after the user's work.
    static constexpr const char* Rights[] = { "INSERT", "UPDATE", "DELETE" };
    TSqlParam oid { TSqlParam::TKind::Integer, table.Oid, 0, {} };
    bool standby = false;
    bool readOnly = false;
    std::string role;
    std::vector<std::string> lacking;
    Read("SELECT pg_catalog.pg_is_in_recovery(), "
         "pg_catalog.current_setting('transaction_read_only'::pg_catalog.text), current_user, "
         "pg_catalog.has_table_privilege($1::pg_catalog.oid, 'INSERT'::pg_catalog.text), "
         "pg_catalog.has_table_privilege($1::pg_catalog.oid, 'UPDATE'::pg_catalog.text), "
         "pg_catalog.has_table_privilege($1::pg_catalog.oid, 'DELETE'::pg_catalog.text)",
        std::span(&oid, 1), [&](std::span<const TSqlCell> row) {
            standby = row[0].Text == "t";
            readOnly = row[1].Text == "on";
            role = std::string(row[2].Text);
            for (std::size_t i = 0; i < std::size(Rights); ++i) {
                if (row[3 + i].Text != "t")
                    lacking.emplace_back(Rights[i]);
            }
        });
    if (standby)
        return m_description + " is on a standby server, which takes no changes";
    if (readOnly)
        return "the session with " + m_description
            + " is read-only (default_transaction_read_only)";
    if (lacking.empty())
        return {};
    std::string rights = lacking.back();
    if (lacking.size() > 1) {
        lacking.pop_back();
        rights = Joined(lacking, ", ") + " or " + rights;
    }
    return "role " + role + " may not " + rights
        + " its rows; editing needs the INSERT, UPDATE and DELETE rights";
}
