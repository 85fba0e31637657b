// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Finding the provider's table, its columns and its key in the catalog.

#include "sql/SqlProvider.h"

#include "rtl/MatchName.h"
#include "rtl/SameText.h"
#include "rtl/TrimBlanks.h"
#include "sql/ColumnKinds.h"
#include "sql/SqlField.h"
#include "sql/SqlSession.h"

#include <algorithm>

namespace {

// The index of wanted among names: the same spelling first, else the one name
// that differs from it only in case. Several such names are refused.
std::optional<std::size_t> FindName(std::span<const std::string> names, std::string_view wanted,
    std::string_view owner, std::string_view what)
{
    // Ambiguous is checked before Index, so two names that differ from the wanted one only in case
    // raise an error instead of yielding either of them; a name not found at all gives an empty
    // optional, for the caller to report in its own words.
    auto found = MatchName(names, wanted);
    if (found.Ambiguous)
        throw EDatabaseError(owner,
            std::string(what) + " " + std::string(wanted) + " "
                + SeveralDifferOnlyInCase("names", "database"));
    return found.Index;
}

// Whether the kind's field holds every value of the column as declared: a
// sized text of one length, a decimal of up to MaxDecimalDigits digits.
bool Holds(const TColumnKind* kind, const TSqlColumn& column)
{
    // A column whose type names no known kind is never usable.
    if (!kind)
        return false;
    // A sized text holds only when the declaration has no odd arguments and gives no scale, which
    // is marked by a negative Scale.
    if (kind->Has(kfSized))
        return !column.OddArguments && column.Scale < 0;
    // A length of zero is refused. A negative length allows only a scale of zero or less, since
    // the length is clamped to 0 first. With NUMERIC(10,2), Scale 2 is at most Length 10, so it
    // holds if 10 is within MaxDecimalDigits.
    if (kind->Has(kfDecimal))
        return !column.OddArguments && column.Length <= MaxDecimalDigits
            && column.Scale <= std::max(column.Length, 0) && column.Length != 0;
    return true;
}

} // namespace

TSqlSession& TSqlProvider::Resolve()
{
    TSqlSession& session = Session();
    // The catalog is read once; later calls return the session at once while m_resolved stays set.
    if (m_resolved)
        return session;
    if (TrimBlanks(m_tableName).empty())
        throw EDatabaseError(Name(), "TableName is not set");

    std::vector<TSqlTable> tables;
    try {
        tables = session.Tables();
    } catch (const ESqlError& e) {
        Raise("reading the tables of " + session.Description(), e);
    }
    // A bare name reaches the tables on the search path; "schema.name" any.
    std::vector<std::string> names;
    std::vector<std::size_t> owners;
    // A table can enter names twice: bare if it is visible on the search path, and qualified if it
    // has a schema. owners maps each entry back to its table, so visible t in schema public gives
    // both "t" and "public.t".
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].Visible) {
            names.push_back(tables[i].Name);
            owners.push_back(i);
        }
        if (!tables[i].Schema.empty()) {
            names.push_back(tables[i].Schema + "." + tables[i].Name);
            owners.push_back(i);
        }
    }
    auto found = FindName(names, m_tableName, Name(), "TableName");
    if (!found)
        throw EDatabaseError(
            Name(), "there is no table " + m_tableName + " in " + session.Description());
    // A dotted name can be a schema and its table and also, on the search
    // path, one table's own name: neither is taken for the other. The one on
    // the search path is named last, with how else to reach it.
    std::vector<std::string> readings;
    std::string onSearchPath;
    // Every entry spelled like the found one is a possible reading. An entry that differs from its
    // table's bare name is a schema-qualified reading. One equal to it is a visible table whose
    // own name holds the dot, so a table "a.b" in public and a table b in schema a both give
    // "a.b".
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != names[*found])
            continue;
        const TSqlTable& reading = tables[owners[i]];
        std::string described = "table " + reading.Name + " of schema " + reading.Schema;
        if (names[i] != reading.Name)
            readings.push_back(std::move(described));
        else if (!reading.Schema.empty())
            onSearchPath = described + "; write " + reading.Schema + "." + reading.Name
                + " for the one on the search path";
    }
    if (!onSearchPath.empty())
        readings.push_back(std::move(onSearchPath));
    // With two or more readings, none is chosen; the message lists them, joining the last with
    // "or".
    if (readings.size() > 1) {
        std::string last = std::move(readings.back());
        readings.pop_back();
        throw EDatabaseError(Name(),
            "TableName " + m_tableName + " could be " + Joined(readings, ", ") + " or " + last);
    }
    const TSqlTable& table = tables[owners[*found]];
    const std::string shownTable = names[*found];

    std::vector<TSqlColumn> columns;
    try {
        columns = session.Columns(table);
    } catch (const ESqlError& e) {
        Raise("reading the columns of table " + shownTable, e);
    }
    std::vector<TSqlField> fields;
    // The column of each field; a column no kind holds has none.
    std::vector<std::size_t> columnOf;
    std::vector<TLeftOutColumn> unusable;
    // fields and columnOf grow together, so fields[i] comes from columns[columnOf[i]];
    // MarkRequired and the key code below rely on that pairing.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const TSqlColumn& column = columns[c];
        const TColumnKind* kind = FindColumnKind(session.Dialect(), column.TypeName);
        if (!Holds(kind, column)) {
            unusable.push_back({ column.Name,
                "column " + column.Name + " of table " + shownTable
                    + (column.TypeText.empty() ? " has no declared type"
                                               : " has type " + column.TypeText)
                    + ", which no field kind holds" });
            // An unusable primary key column is fatal only when the key comes from the primary
            // key. With KeyFields set, the column is just left out, and its reason is kept for
            // KeyFields errors.
            if (column.KeyPosition > 0 && TrimBlanks(m_keyFields).empty())
                throw EDatabaseError(Name(), unusable.back().Reason);
            continue;
        }
        TSqlField field;
        field.Name = column.Name;
        field.Quoted = QuoteIdentifier(column.Name);
        field.TypeText = column.TypeText;
        field.Kind = kind->Kind;
        field.Size = kind->Has(kfSized) && column.Length > 0 ? column.Length : 0;
        field.Decimal = kind->Has(kfDecimal);
        // A decimal keeps its precision in Precision and reuses Size for the scale: NUMERIC(10,2)
        // gives Precision 10 and Size 2.
        if (field.Decimal && column.Length > 0) {
            field.Precision = column.Length;
            field.Size = std::max(column.Scale, 0);
        }
        if (auto fault = SizeFault(field.Kind, field.Size); !fault.empty())
            throw EDatabaseError(
                Name(), "column " + column.Name + " of table " + shownTable + " " + fault);
        field.WholeNumber = kind->Kind == TFieldType::ftInteger || kind->Has(kfWide);
        field.DateOnly = kind->Has(kfDateOnly);
        field.Single = kind->Has(kfSingle);
        field.Unordered = kind->Has(kfUnordered);
        field.Primary = column.KeyPosition > 0;
        field.Generated = column.Generated;
        // The dialect describes the column last, after the common settings are filled in.
        session.Describe(column, field);
        fields.push_back(std::move(field));
        columnOf.push_back(c);
    }
    MarkRequired(session, table, columns, columnOf, shownTable, fields);

    std::vector<std::string> fieldNames;
    for (const auto& field : fields)
        fieldNames.push_back(field.Name);
    std::vector<std::size_t> key;
    // Without KeyFields, the key is the primary key's usable columns, sorted by key position:
    // positions 2 and 1 give the second field first.
    if (TrimBlanks(m_keyFields).empty()) {
        std::vector<std::pair<int, std::size_t>> primary;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (columns[columnOf[i]].KeyPosition > 0)
                primary.emplace_back(columns[columnOf[i]].KeyPosition, i);
        }
        std::ranges::sort(primary);
        for (auto& [position, index] : primary)
            key.push_back(index);
    } else {
        // KeyFields is split on semicolons, with blanks trimmed. "id; code" gives id, then code,
        // while "id;" raises for its empty last name.
        std::string_view rest = m_keyFields;
        for (;;) {
            auto end = rest.find(';');
            auto name = TrimBlanks(rest.substr(0, end));
            if (name.empty())
                throw EDatabaseError(Name(), "KeyFields has an empty name: " + m_keyFields);
            auto index = FindName(fieldNames, name, Name(), "KeyFields name");
            // A name that matches a left-out column reports why that column was left out, rather
            // than saying it is no column.
            if (!index) {
                std::vector<std::string> leftOut;
                for (const auto& column : unusable)
                    leftOut.push_back(column.Name);
                if (auto left = FindName(leftOut, name, Name(), "KeyFields name"))
                    throw EDatabaseError(Name(), unusable[*left].Reason);
                throw EDatabaseError(Name(),
                    "KeyFields names " + std::string(name) + ", which is no column of table "
                        + shownTable);
            }
            if (std::ranges::find(key, *index) != key.end())
                throw EDatabaseError(Name(), "KeyFields names " + fieldNames[*index] + " twice");
            key.push_back(*index);
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }

    // Members are set only once every check has passed, so an exception above leaves them as they
    // were and m_resolved unset.
    m_table = session.TableName(table);
    m_shownTable = shownTable;
    m_catalogTable = std::make_unique<TSqlTable>(table);
    m_rowid.clear();
    // The rowid is reached by the first of its three aliases that no field's name matches,
    // ignoring case. If all three are taken, m_rowid stays empty.
    if (table.Rowid) {
        for (const char* name : { "rowid", "_rowid_", "oid" }) {
            if (std::ranges::none_of(fieldNames, [&](auto& n) { return SameText(n, name); })) {
                m_rowid = name;
                break;
            }
        }
    }
    // This holds only for a one-column key whose column is itself the rowid, and only when an
    // alias was found.
    m_keyIsRowid = !m_rowid.empty() && key.size() == 1 && columns[columnOf[key[0]]].Rowid;
    m_fields = std::move(fields);
    m_leftOut = std::move(unusable);
    m_key = std::move(key);
    m_resolved = true;
    return session;
}
