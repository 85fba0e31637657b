// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqlProvider.h"

#include "classes/Published.h"
#include "rtl/MatchName.h"
#include "rtl/SameText.h"
#include "rtl/TrimBlanks.h"
#include "sql/ColumnKinds.h"
#include "sql/PgSession.h"
#include "sql/SqlConnection.h"
#include "sql/SqlSession.h"
#include "sql/SqlValues.h"

#include <algorithm>
#include <bit>
#include <map>
#include <unordered_map>

namespace {

// The index of wanted among names: the same spelling first, else the one name
// that differs from it only in case. Several such names are refused.
std::optional<std::size_t> FindName(std::span<const std::string> names, std::string_view wanted,
    std::string_view owner, std::string_view what)
{
    auto found = MatchName(names, wanted);
    if (found.Ambiguous)
        throw EDatabaseError(owner,
            std::string(what) + " " + std::string(wanted)
                + " matches several names that differ only in case; write it as the "
                  "database spells it");
    return found.Index;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string joined;
    for (const auto& part : parts)
        joined += (joined.empty() ? "" : std::string(separator)) + part;
    return joined;
}

} // namespace

// A change's statement, and for each of its values the column it comes from
// and whether it is the column's fetched value, to compare, or its new one.
struct TSqlProvider::TChangeShape {
    struct TSource {
        std::size_t Column;
        bool Compare;
    };
    static constexpr std::size_t RowidSlot = static_cast<std::size_t>(-1);
    std::string Sql;
    std::vector<TSource> Sources;
    // For an insert into an SQLite table with a rowid: the row read back by it.
    std::string ReadBack;
    // For a modify there: the rowids of the rows its conditions reach, whose
    // one row Sql then changes by its rowid; its values follow the rowid's
    // place (RowidAt) in Sources.
    std::string Find;
    std::size_t RowidAt { 0 };
    // Whether its statement reaches one row at most, by the primary key or
    // the rowid, so that it never has to be undone for reaching several.
    bool OneRowAtMost { false };
};

// The statements by shape, and buffers each change uses again.
struct TSqlProvider::TChangeShapes {
    // What a column does in a change's statement, one byte each in Key.
    static constexpr char Set = 1;
    static constexpr char Matched = 2;
    static constexpr char NullOriginal = 4;

    std::unordered_map<std::string, TChangeShape> Shapes;
    // The shape of the last change, which the next most often has too.
    const std::pair<const std::string, TChangeShape>* Last { nullptr };
    std::string Key;
    std::vector<TSqlParam> Params;
    std::vector<TFieldValue> ReadBack;
    // For inserts sent at once: the statements by shape and number of rows,
    // the values, and a shape's key to compare with the first's.
    std::map<std::pair<std::string, std::size_t>, std::string> AtOnce;
    std::vector<TSqlParam> AtOnceParams;
    std::string OtherKey;
    TSqlParam Rowid { TSqlParam::TKind::Integer, 0, 0, {} };
    // For a pipeline: each change's shape (none where it sends nothing),
    // where its values start, the rows it returned and a value of them that
    // its field could not hold; the statements, the change each is of, what
    // the changes read back, and the savepoints' statements by change.
    struct TPipelined {
        const TChangeShape* Shape { nullptr };
        std::size_t ParamsAt { 0 };
        long long Rows { 0 };
        std::optional<EDatabaseError> ReadFailure;
    };
    std::vector<TPipelined> Pipelined;
    std::vector<TSqlParam> PipelineParams;
    std::vector<TPgQueued> Queue;
    std::vector<std::size_t> QueuedChange;
    std::vector<TFieldValue> PipelineReadBack;
    std::vector<std::string> Savepoints;
};

TSqlProvider::TSqlProvider(TComponent* owner)
    : TProvider(owner)
{
}

TSqlProvider::~TSqlProvider()
{
    RollbackApply();
}

const TClassInfo& TSqlProvider::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TSqlProvider, TProvider>("TSqlProvider")
              .AddProperty(PublishedProperty("Connection", &TSqlProvider::SetConnection))
              .AddProperty(PublishedProperty("TableName", &TSqlProvider::SetTableName))
              .AddProperty(PublishedProperty("KeyFields", &TSqlProvider::SetKeyFields))
              .AddProperty(PublishedProperty("UpdateMode", &TSqlProvider::SetUpdateMode,
                  { { "upWhereAll", TUpdateMode::upWhereAll },
                      { "upWhereChanged", TUpdateMode::upWhereChanged },
                      { "upWhereKeyOnly", TUpdateMode::upWhereKeyOnly } }));
    return info;
}

void TSqlProvider::SetConnection(TSqlConnection* connection)
{
    if (m_connection == connection)
        return;
    RollbackApply();
    if (m_connection)
        RemoveFreeNotification(m_connection);
    m_connection = connection;
    if (m_connection)
        FreeNotification(m_connection);
    Forget();
}

void TSqlProvider::CheckNotApplying(std::string_view property) const
{
    if (m_applying)
        throw EDatabaseError(Name(), "cannot change " + std::string(property) + " during an apply");
}

void TSqlProvider::SetTableName(std::string_view tableName)
{
    if (m_tableName == tableName)
        return;
    CheckNotApplying("TableName");
    m_tableName = tableName;
    Forget();
}

void TSqlProvider::SetKeyFields(std::string_view keyFields)
{
    if (m_keyFields == keyFields)
        return;
    CheckNotApplying("KeyFields");
    m_keyFields = keyFields;
    Forget();
}

void TSqlProvider::Notification(TComponent* component, TOperation operation)
{
    TProvider::Notification(component, operation);
    if (operation == TOperation::opRemove && component == m_connection) {
        // The connection's end rolled its transaction back.
        m_applying = false;
        m_connection = nullptr;
        Forget();
    }
}

void TSqlProvider::Forget()
{
    m_shapes.reset();
    m_resolved = false;
    m_table.clear();
    m_shownTable.clear();
    m_catalogName.clear();
    m_fields.clear();
    m_key.clear();
    m_rowid.clear();
    m_keyIsRowid = false;
}

void TSqlProvider::Raise(const std::string& doing, const EDatabaseError& failure) const
{
    throw EDatabaseError(Name(), doing + ": " + failure.Message());
}

TSqlSession& TSqlProvider::Session() const
{
    if (!m_connection)
        throw EDatabaseError(Name(), "Connection is not set");
    return m_connection->Session();
}

TSqlSession& TSqlProvider::Resolve()
{
    TSqlSession& session = Session();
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
    for (const auto& column : columns) {
        const TColumnKind* kind = FindColumnKind(session.Dialect(), column.TypeName);
        if (!kind || (kind->Has(kfSized) && column.OddArguments))
            throw EDatabaseError(Name(),
                "column " + column.Name + " of table " + shownTable
                    + (column.TypeText.empty() ? " has no declared type"
                                               : " has type " + column.TypeText)
                    + ", which no field kind holds");
        TSqlField field;
        field.Name = column.Name;
        field.Quoted = QuoteIdentifier(column.Name);
        field.TypeText = column.TypeText;
        field.Kind = kind->Kind;
        field.Size = kind->Has(kfSized) && column.Length > 0 ? column.Length : 0;
        if (auto fault = SizeFault(field.Kind, field.Size); !fault.empty())
            throw EDatabaseError(
                Name(), "column " + column.Name + " of table " + shownTable + " " + fault);
        field.WholeNumber = kind->Kind == TFieldType::ftInteger || kind->Has(kfWide);
        field.DateOnly = kind->Has(kfDateOnly);
        field.Single = kind->Has(kfSingle);
        field.Primary = column.KeyPosition > 0;
        field.Generated = column.Generated;
        session.Describe(column, field);
        fields.push_back(std::move(field));
    }

    std::vector<std::string> fieldNames;
    for (const auto& field : fields)
        fieldNames.push_back(field.Name);
    std::vector<std::size_t> key;
    if (TrimBlanks(m_keyFields).empty()) {
        std::vector<std::pair<int, std::size_t>> primary;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].KeyPosition > 0)
                primary.emplace_back(columns[i].KeyPosition, i);
        }
        std::ranges::sort(primary);
        for (auto& [position, index] : primary)
            key.push_back(index);
    } else {
        std::string_view rest = m_keyFields;
        for (;;) {
            auto end = rest.find(';');
            auto name = TrimBlanks(rest.substr(0, end));
            if (name.empty())
                throw EDatabaseError(Name(), "KeyFields has an empty name: " + m_keyFields);
            auto index = FindName(fieldNames, name, Name(), "KeyFields name");
            if (!index)
                throw EDatabaseError(Name(),
                    "KeyFields names " + std::string(name) + ", which is no column of table "
                        + shownTable);
            if (std::ranges::find(key, *index) != key.end())
                throw EDatabaseError(Name(), "KeyFields names " + fieldNames[*index] + " twice");
            key.push_back(*index);
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }

    m_table = session.TableName(table);
    m_shownTable = shownTable;
    m_catalogName = table.Name;
    m_rowid.clear();
    if (table.Rowid) {
        for (const char* name : { "rowid", "_rowid_", "oid" }) {
            if (std::ranges::none_of(fieldNames, [&](auto& n) { return SameText(n, name); })) {
                m_rowid = name;
                break;
            }
        }
    }
    m_keyIsRowid = !m_rowid.empty() && key.size() == 1 && columns[key[0]].Rowid;
    m_fields = std::move(fields);
    m_key = std::move(key);
    m_resolved = true;
    return session;
}

std::string TSqlProvider::SelectList(const TSqlSession& session) const
{
    std::vector<std::string> list;
    for (const auto& field : m_fields)
        list.push_back(session.SelectExpression(field));
    return Joined(list, ", ");
}

void TSqlProvider::Fetch(const std::function<void(const TFieldDefs&)>& columnsRead,
    const std::function<void(std::span<const TFieldValue>)>& addRow)
{
    TSqlSession& session = Resolve();
    TFieldDefs defs;
    for (const auto& field : m_fields)
        defs.push_back({ field.Name, field.Kind, field.Size, field.Generated });
    columnsRead(defs);
    // A table without columns has no rows to give either.
    if (m_fields.empty())
        return;

    std::vector<TFieldValue> row(m_fields.size());
    const std::string owner = Name();
    try {
        session.Read("SELECT " + SelectList(session) + " FROM " + m_table, {},
            [&](std::span<const TSqlCell> cells) {
                for (std::size_t i = 0; i < row.size(); ++i)
                    ReadCell(session, m_fields[i], cells[i], row[i], owner);
                addRow(row);
            });
    } catch (const ESqlError& e) {
        Raise("reading table " + m_shownTable, e);
    }
}

std::vector<std::size_t> TSqlProvider::KeyColumns() const
{
    return m_key;
}

void TSqlProvider::BeginApply(TFailedChange failed)
{
    TSqlSession& session = Resolve();
    if (session.InTransaction())
        throw EDatabaseError(Name(),
            session.InTransactionOf(this) ? "an apply is already open"
                                          : "the connection already has an apply open");
    try {
        session.Begin(this, m_catalogName);
    } catch (const ESqlError& e) {
        Raise("starting an apply to table " + m_shownTable, e);
    }
    m_applying = true;
    m_failedChange = failed;
}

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
        // the original (read back after an earlier apply) is not sent.
        for (std::size_t i = 0; i < count; ++i) {
            if (!(update.Current[i] == update.Original[i]) && !m_fields[i].Generated) {
                flags[i] |= TChangeShapes::Set;
                any = true;
            }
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
    const bool byChanged = byKey && !keyOnly && m_updateMode == TUpdateMode::upWhereChanged;
    for (std::size_t i = 0; i < count; ++i) {
        if (!byKey || (byChanged && (flags[i] & TChangeShapes::Set)))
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

const TSqlProvider::TChangeShape& TSqlProvider::ShapeOf(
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

// Sets params to the values the change's statement takes, in its order.
void TSqlProvider::BindValues(const TSqlSession& session, const TRecordUpdate& update,
    const TChangeShape& shape, std::span<TSqlParam> params) const
{
    const std::string& owner = Name();
    for (std::size_t j = 0; j < params.size(); ++j) {
        const auto [column, compare] = shape.Sources[j];
        if (column == TChangeShape::RowidSlot)
            params[j].Kind = TSqlParam::TKind::Integer;
        else if (compare)
            CompareParam(session, m_fields[column], update.Original[column], owner, params[j]);
        else
            WriteParam(session, m_fields[column], update.Current[column], owner, params[j]);
    }
}

TSqlSession& TSqlProvider::ApplyingSession()
{
    if (!m_applying)
        throw EDatabaseError(Name(), "a change is applied only between BeginApply and CommitApply");
    TSqlSession& session = Session();
    if (!session.InTransactionOf(this) || !m_resolved) {
        m_applying = false;
        throw EDatabaseError(Name(), "the apply's transaction ended when the connection closed");
    }
    return session;
}

std::string TSqlProvider::Doing(TUpdateKind kind) const
{
    return std::string(kind == TUpdateKind::ukInsert ? "inserting into"
                   : kind == TUpdateKind::ukModify   ? "changing"
                                                     : "deleting from")
        + " table " + m_shownTable;
}

void TSqlProvider::ApplyUpdate(const TRecordUpdate& update, bool keyOnly)
{
    TSqlSession& session = ApplyingSession();
    const std::size_t count = m_fields.size();
    const bool hasOriginal = update.Kind != TUpdateKind::ukInsert;
    const bool hasCurrent = update.Kind != TUpdateKind::ukDelete;
    if ((hasOriginal && update.Original.size() != count)
        || (hasCurrent && update.Current.size() != count))
        throw EDatabaseError(Name(),
            "a change to table " + m_shownTable + " gives "
                + std::to_string(hasCurrent ? update.Current.size() : update.Original.size())
                + " values for its " + std::to_string(count) + " columns");

    const std::string& owner = Name();
    TChangeShapes& shapes = Shapes();
    if (!ShapeKey(update, keyOnly, shapes.Key))
        return;
    const TChangeShape& shape = ShapeOf(session, update.Kind, shapes.Key);
    std::vector<TSqlParam>& params = shapes.Params;
    params.resize(shape.Sources.size());
    BindValues(session, update, shape, params);
    const bool returning = update.Kind != TUpdateKind::ukDelete;
    std::vector<TFieldValue>& readBack = shapes.ReadBack;
    readBack.resize(returning ? count : 0);
    const bool asSent = returning && !shape.ReadBack.empty() && session.RowsHoldWhatIsSent()
        && HoldsAsSent(session, update, shape, params, readBack);

    // Only a failure needs the words.
    auto doing = [&] { return Doing(update.Kind); };
    const bool guarded = m_failedChange == TFailedChange::UndoneAlone
        && (!shape.OneRowAtMost || !session.StatementsUndoThemselves());
    if (guarded) {
        try {
            session.Savepoint();
        } catch (const ESqlError& e) {
            Fail(session, false, false, EDatabaseError(Name(), doing() + ": " + e.Message()));
        }
    }
    struct TReading {
        TSqlProvider& Provider;
        const TSqlSession& Session;
        std::string_view Owner;
        std::vector<TFieldValue>& Row;
        long long Rows { 0 };
    } reading { *this, session, owner, readBack };
    // One reference, so that the row sink keeps it without allocating.
    TSqlRowSink readRow;
    if (returning)
        readRow = [&reading](std::span<const TSqlCell> cells) {
            if (++reading.Rows > 1)
                return;
            for (std::size_t i = 0; i < reading.Row.size(); ++i)
                ReadCell(reading.Session, reading.Provider.m_fields[i], cells[i], reading.Row[i],
                    reading.Owner);
        };
    long long changedRows = 0;
    // A row changed, or one read back, means the change's statement went through.
    auto wentThrough = [&] { return changedRows > 0 || reading.Rows > 0; };
    try {
        if (!shape.Find.empty()) {
            std::span<const TSqlParam> all = params;
            long long reached = 0;
            session.Run(
                shape.Find, all.subspan(shape.RowidAt + 1), [&](std::span<const TSqlCell> cells) {
                    if (++reached == 1)
                        params[shape.RowidAt].Integer = cells[0].Integer;
                });
            if (reached == 1) {
                changedRows = session.Run(shape.Sql, all.first(shape.RowidAt + 1), {});
                if (changedRows == 1 && !asSent)
                    session.Run(shape.ReadBack, all.subspan(shape.RowidAt, 1), readRow);
            }
        } else if (shape.ReadBack.empty()) {
            changedRows = session.Run(shape.Sql, params, readRow);
        } else {
            changedRows = session.Run(shape.Sql, params, {});
            if (changedRows == 1 && !asSent) {
                // A row just inserted has a rowid of its own; a changed one has its key's.
                shapes.Rowid.Integer = update.Kind == TUpdateKind::ukInsert
                    ? session.LastInsertRowid()
                    : params[shape.RowidAt].Integer;
                session.Run(shape.ReadBack, std::span(&shapes.Rowid, 1), readRow);
            }
        }
        if (!returning || asSent)
            reading.Rows = changedRows;
        if (reading.Rows != 1)
            throw EDatabaseError("Record changed by another user");
        if (guarded)
            session.ReleaseSavepoint();
    } catch (const ESqlError& e) {
        Fail(session, guarded, wentThrough(), EDatabaseError(Name(), doing() + ": " + e.Message()));
    } catch (const EDatabaseError& e) {
        Fail(session, guarded, wentThrough(), e);
    } catch (...) {
        Undo(session, guarded, true);
        m_applying = session.InTransactionOf(this);
        throw;
    }
    // Swapped, so that the buffer keeps the old values' storage for the next change.
    if (returning && !asSent)
        std::swap_ranges(readBack.begin(), readBack.end(), update.Current.begin());
}

// So many inserts at once take most of what sending them one by one costs
// SQLite beyond the rows themselves; fewer than 999 values keep within what
// any SQLite binds to one statement.
constexpr std::size_t MostInsertsAtOnce = 64;
constexpr std::size_t MostValuesAtOnce = 998;

// SQLite sends a change at a time, inserts aside; PostgreSQL a pipeline.
std::size_t TSqlProvider::ApplyRun(std::span<const TRecordUpdate> updates)
{
    TSqlSession& session = ApplyingSession();
    auto* pipelines = dynamic_cast<TPgSession*>(&session);
    std::size_t done = 0;
    while (done < updates.size()) {
        bool stopped = false;
        const std::size_t sent = pipelines
            ? SendPipelined(*pipelines, updates.subspan(done), stopped)
            : SendInsertsAtOnce(updates.subspan(done), stopped);
        done += sent;
        if (stopped)
            return done;
        if (sent > 0)
            continue;
        try {
            ApplyUpdate(updates[done], false);
        } catch (const EApplyEnded&) {
            throw;
        } catch (const EDatabaseError&) {
            if (m_failedChange == TFailedChange::EndsTheApply)
                throw;
            return done;
        }
        ++done;
    }
    return done;
}

// Inserts go at once where each would go as one statement without a savepoint
// or a read back: on SQLite, into a table with a rowid, the same columns
// given each time, every row provably holding what is sent. A statement of
// many rows that fails is undone whole by SQLite itself, and they are sent
// again one by one, up to the one that fails.
std::size_t TSqlProvider::SendInsertsAtOnce(std::span<const TRecordUpdate> inserts, bool& stopped)
{
    TSqlSession& session = Session();
    const std::size_t count = m_fields.size();
    if (inserts.size() < 2 || !session.StatementsUndoThemselves() || !session.RowsHoldWhatIsSent()
        || inserts[0].Kind != TUpdateKind::ukInsert || inserts[0].Current.size() != count)
        return 0;
    TChangeShapes& shapes = Shapes();
    ShapeKey(inserts[0], false, shapes.Key);
    const TChangeShape& shape = ShapeOf(session, TUpdateKind::ukInsert, shapes.Key);
    const std::size_t width = shape.Sources.size();
    if (shape.ReadBack.empty() || width == 0)
        return 0;
    const std::size_t most
        = std::min({ inserts.size(), MostInsertsAtOnce, MostValuesAtOnce / width });
    shapes.AtOnceParams.resize(most * width);
    shapes.ReadBack.resize(count);
    std::size_t taken = 0;
    for (; taken < most; ++taken) {
        const TRecordUpdate& insert = inserts[taken];
        if (taken > 0) {
            if (insert.Kind != TUpdateKind::ukInsert || insert.Current.size() != count)
                break;
            ShapeKey(insert, false, shapes.OtherKey);
            if (shapes.OtherKey != shapes.Key)
                break;
        }
        std::span<TSqlParam> params = std::span(shapes.AtOnceParams).subspan(taken * width, width);
        try {
            BindValues(session, insert, shape, params);
        } catch (const EDatabaseError&) {
            // Sent alone, it raises what is wrong with it.
            break;
        }
        if (!HoldsAsSent(session, insert, shape, params, shapes.ReadBack))
            break;
    }
    // Rows in powers of two, so that few statements serve every run.
    const std::size_t rows = taken < 2 ? 0 : std::bit_floor(taken);
    if (rows == 0)
        return 0;
    // Only a failure needs the words.
    auto doing = [&] { return "inserting into table " + m_shownTable; };
    long long inserted = 0;
    try {
        inserted = session.Run(InsertsAtOnce(session, shape, rows),
            std::span(shapes.AtOnceParams).first(rows * width), {});
    } catch (const ESqlError& e) {
        if (!session.InTransactionOf(this))
            Fail(session, false, false, EDatabaseError(Name(), doing() + ": " + e.Message()));
        for (std::size_t i = 0; i < rows; ++i) {
            try {
                ApplyUpdate(inserts[i], false);
            } catch (const EApplyEnded&) {
                throw;
            } catch (const EDatabaseError&) {
                if (m_failedChange == TFailedChange::EndsTheApply)
                    throw;
                stopped = true;
                return i;
            }
        }
        return rows;
    }
    if (inserted != static_cast<long long>(rows))
        Fail(session, false, true,
            EDatabaseError(Name(),
                doing() + ": " + std::to_string(inserted) + " rows of " + std::to_string(rows)
                    + " went in"));
    return rows;
}

// So many changes go in one pipeline; their statements' answers are read
// after all of them were sent.
constexpr std::size_t MostPipelined = 256;

// On PostgreSQL a run of changes goes as a pipeline, each statement sent
// without waiting for the answer to the one before. Where failed changes are
// undone alone, each change has a savepoint, and the savepoints are released
// together once every answer holds; the first change that failed (an error, a
// row count other than one, a value read back that its field cannot hold) is
// rolled back with those after it, which go again. A change whose shape or
// values are refused before it is sent ends the run, to go alone.
std::size_t TSqlProvider::SendPipelined(
    TPgSession& session, std::span<const TRecordUpdate> updates, bool& stopped)
{
    const std::size_t count = m_fields.size();
    TChangeShapes& shapes = Shapes();
    auto& changes = shapes.Pipelined;
    auto& params = shapes.PipelineParams;
    changes.clear();
    params.clear();
    for (const TRecordUpdate& update : updates.first(std::min(updates.size(), MostPipelined))) {
        const bool hasOriginal = update.Kind != TUpdateKind::ukInsert;
        const bool hasCurrent = update.Kind != TUpdateKind::ukDelete;
        if ((hasOriginal && update.Original.size() != count)
            || (hasCurrent && update.Current.size() != count))
            break;
        TChangeShapes::TPipelined change;
        try {
            if (ShapeKey(update, false, shapes.Key)) {
                change.Shape = &ShapeOf(session, update.Kind, shapes.Key);
                change.ParamsAt = params.size();
                params.resize(params.size() + change.Shape->Sources.size());
                BindValues(
                    session, update, *change.Shape, std::span(params).subspan(change.ParamsAt));
            }
        } catch (const EDatabaseError&) {
            break;
        }
        changes.push_back(std::move(change));
    }
    const std::size_t taken = changes.size();
    if (taken == 0)
        return 0;

    const bool guarded = m_failedChange == TFailedChange::UndoneAlone;
    auto& savepoints = shapes.Savepoints;
    while (savepoints.size() < taken)
        savepoints.push_back("SAVEPOINT dbprogress_run_" + std::to_string(savepoints.size()));
    auto& queue = shapes.Queue;
    auto& queuedChange = shapes.QueuedChange;
    queue.clear();
    queuedChange.clear();
    std::optional<std::size_t> firstSent;
    for (std::size_t i = 0; i < taken; ++i) {
        const TChangeShape* shape = changes[i].Shape;
        if (!shape)
            continue;
        if (!firstSent)
            firstSent = i;
        if (guarded) {
            queue.push_back({ &savepoints[i], {}, false });
            queuedChange.push_back(i);
        }
        queue.push_back({ &shape->Sql,
            std::span<const TSqlParam>(params).subspan(changes[i].ParamsAt, shape->Sources.size()),
            true });
        queuedChange.push_back(i);
    }
    if (!firstSent)
        return taken;

    auto& readBack = shapes.PipelineReadBack;
    readBack.resize(taken * count);
    const std::string& owner = Name();
    auto onRow = [&](std::size_t statement, std::span<const TSqlCell> cells) {
        const std::size_t i = queuedChange[statement];
        TChangeShapes::TPipelined& change = changes[i];
        if (++change.Rows > 1 || change.ReadFailure)
            return;
        try {
            for (std::size_t column = 0; column < count; ++column)
                ReadCell(
                    session, m_fields[column], cells[column], readBack[i * count + column], owner);
        } catch (const EDatabaseError& e) {
            change.ReadFailure = e;
        }
    };
    TPgPipelined answered;
    try {
        answered = session.RunPipeline(queue, onRow);
    } catch (const ESqlError& e) {
        Fail(session, false, false,
            EDatabaseError(Name(), Doing(updates[*firstSent].Kind) + ": " + e.Message()));
    }

    // The first change that did not go through as it should.
    std::size_t failed = taken;
    std::optional<EDatabaseError> failure;
    for (std::size_t statement = 0; statement < queue.size() && failed == taken; ++statement) {
        const std::size_t i = queuedChange[statement];
        const TChangeShapes::TPipelined& change = changes[i];
        const bool own = queue[statement].Kept;
        if (answered.FailedAt == statement)
            failure = EDatabaseError(Name(), Doing(updates[i].Kind) + ": " + answered.Failure);
        else if (!own)
            continue;
        else if (change.ReadFailure)
            failure = *change.ReadFailure;
        else if ((updates[i].Kind == TUpdateKind::ukDelete ? answered.Changed[statement]
                                                           : change.Rows)
            != 1)
            failure = EDatabaseError("Record changed by another user");
        if (failure)
            failed = i;
    }
    if (failure && !guarded)
        throw *failure;
    try {
        if (failure)
            session.Execute("ROLLBACK TO " + savepoints[failed]);
        if (guarded)
            session.Execute("RELEASE " + savepoints[*firstSent]);
    } catch (const ESqlError& e) {
        Fail(session, false, false,
            EDatabaseError(Name(),
                Doing(updates[failed == taken ? *firstSent : failed].Kind) + ": " + e.Message()));
    }
    for (std::size_t i = 0; i < failed; ++i) {
        if (changes[i].Shape && updates[i].Kind != TUpdateKind::ukDelete)
            std::swap_ranges(readBack.begin() + static_cast<std::ptrdiff_t>(i * count),
                readBack.begin() + static_cast<std::ptrdiff_t>((i + 1) * count),
                updates[i].Current.begin());
    }
    stopped = failure.has_value();
    return failed;
}

// The statement that inserts so many rows of the shape at once.
const std::string& TSqlProvider::InsertsAtOnce(
    const TSqlSession& session, const TChangeShape& shape, std::size_t rows)
{
    TChangeShapes& shapes = Shapes();
    std::string& sql = shapes.AtOnce[{ shapes.Key, rows }];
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
    return sql;
}

// Whether the row holds exactly what the change's record holds once its
// statement has run, so that nothing needs reading back: an insert gives
// every column a value, which no default or generated key then replaces; a
// modify leaves the columns it does not set as they were fetched; and every
// value sent is stored as it is bound and reads back bit for bit. Scratch is
// overwritten.
bool TSqlProvider::HoldsAsSent(const TSqlSession& session, const TRecordUpdate& update,
    const TChangeShape& shape, std::span<const TSqlParam> params,
    std::vector<TFieldValue>& scratch) const
{
    const std::size_t count = m_fields.size();
    std::size_t sent = 0;
    for (std::size_t j = 0; j < params.size(); ++j) {
        const auto [column, compare] = shape.Sources[j];
        if (column == TChangeShape::RowidSlot || compare)
            continue;
        const TSqlField& field = m_fields[column];
        if (!session.StoresAsSent(field, params[j], update.Current[column], scratch[column]))
            return false;
        ++sent;
    }
    if (update.Kind == TUpdateKind::ukInsert)
        return sent == count;
    // Values that are equal, and so not sent, may still differ: -0.0 and 0.0.
    for (std::size_t i = 0; i < count; ++i) {
        if (update.Current[i] == update.Original[i]
            && !update.Current[i].IsIdenticalTo(update.Original[i]))
            return false;
    }
    return true;
}

// Without a savepoint, a change that went through cannot be undone alone,
// so the whole apply is.
void TSqlProvider::Undo(TSqlSession& session, bool guarded, bool wentThrough) noexcept
{
    if (guarded)
        session.RollbackToSavepoint();
    else if (wentThrough)
        session.Rollback();
}

void TSqlProvider::Fail(
    TSqlSession& session, bool guarded, bool wentThrough, const EDatabaseError& failure)
{
    Undo(session, guarded, wentThrough);
    if (session.InTransactionOf(this))
        throw failure;
    m_applying = false;
    throw EApplyEnded(failure.Message() + "; every change of the apply is undone");
}

TSqlProvider::TChangeShapes& TSqlProvider::Shapes()
{
    if (!m_shapes)
        m_shapes = std::make_unique<TChangeShapes>();
    return *m_shapes;
}

// The statement of a change of this shape, as the flags in key describe it.
TSqlProvider::TChangeShape TSqlProvider::MakeShape(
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

void TSqlProvider::CommitApply()
{
    if (!m_applying)
        throw EDatabaseError(Name(), "there is no apply to commit");
    TSqlSession& session = Session();
    if (!session.InTransactionOf(this)) {
        m_applying = false;
        throw EDatabaseError(Name(), "the apply's transaction ended when the connection closed");
    }
    try {
        session.Commit();
    } catch (const ESqlError& e) {
        // A commit that failed may leave the transaction open to be rolled back.
        m_applying = session.InTransactionOf(this);
        Raise("committing the changes to table " + m_shownTable, e);
    }
    m_applying = false;
}

void TSqlProvider::RollbackApply() noexcept
{
    if (!m_applying)
        return;
    m_applying = false;
    if (m_connection && m_connection->m_session && m_connection->m_session->InTransactionOf(this))
        m_connection->m_session->Rollback();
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
                for (std::size_t i = 0; i < row.size(); ++i)
                    ReadCell(session, m_fields[i], cells[i], row[i], owner);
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
