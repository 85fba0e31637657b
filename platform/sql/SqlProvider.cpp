// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqlProvider.h"

#include "classes/Published.h"
#include "sql/ChangeShape.h"
#include "sql/PgSession.h"
#include "sql/SqlConnection.h"
#include "sql/SqlField.h"
#include "sql/SqlSession.h"

// Holds the provider's settings and runs the frame of an apply: starting its transaction, sending
// runs of changes, committing and rolling back. Setting the connection, table or key calls Forget,
// which drops everything read from the catalog and every cached statement, and the table or key
// cannot change while an apply is open. An apply goes BeginApply, then ApplyRun or ApplyUpdate,
// then CommitApply or RollbackApply. m_applying tracks it, and each step checks again that the
// session still holds this provider's transaction, since the connection may have closed in
// between. Failures are raised again with what was being done and the table's shown name.
TSqlProvider::TSqlProvider(TComponent* owner)
    : TProvider(owner)
{
}

TSqlProvider::~TSqlProvider()
{
    // RollbackApply is noexcept, so the destructor can end an open apply without throwing.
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
    // Changing the connection during an apply is not refused; the apply is rolled back on the old
    // connection first.
    RollbackApply();
    if (m_connection)
        RemoveFreeNotification(m_connection);
    m_connection = connection;
    if (m_connection)
        FreeNotification(m_connection);
    // What was resolved described the old connection's database.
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
        // Cleared so that Session raises "Connection is not set" instead of reaching the removed
        // component.
        m_connection = nullptr;
        Forget();
    }
}

void TSqlProvider::Forget()
{
    // Clears everything Resolve fills, so the next Fetch or BeginApply reads the catalog again;
    // the statement shapes go too, since they were built for these columns.
    m_shapes.reset();
    m_resolved = false;
    m_table.clear();
    m_shownTable.clear();
    m_catalogTable.reset();
    m_fields.clear();
    m_key.clear();
    m_leftOut.clear();
    m_rowid.clear();
    m_keyIsRowid = false;
}

EDatabaseError TSqlProvider::Failure(const std::string& doing, const EDatabaseError& failure) const
{
    return EDatabaseError(Name(), doing + ": " + failure.Message());
}

void TSqlProvider::Raise(const std::string& doing, const EDatabaseError& failure) const
{
    throw Failure(doing, failure);
}

TSqlSession& TSqlProvider::Session() const
{
    if (!m_connection)
        throw EDatabaseError(Name(), "Connection is not set");
    return m_connection->Session();
}

std::vector<std::size_t> TSqlProvider::KeyColumns() const
{
    return m_key;
}

void TSqlProvider::BeginApply(TFailedChange failed)
{
    // Resolve runs first, so m_catalogTable is set before Begin names the table.
    TSqlSession& session = Resolve();
    // A connection holds one transaction at a time; the message tells whether it is this
    // provider's apply or another's.
    if (session.InTransaction())
        throw EDatabaseError(Name(),
            session.InTransactionOf(this) ? "an apply is already open"
                                          : "the connection already has an apply open");
    try {
        session.Begin(this, m_catalogTable->Name);
    } catch (const ESqlLockTimeout&) {
        // Only a lock on the table, or SQLite's on the whole file, keeps an apply from starting.
        Raise("starting an apply to table " + m_shownTable, ESqlLockTimeout("table"));
    } catch (const ESqlError& e) {
        Raise("starting an apply to table " + m_shownTable, e);
    }
    // Set only once Begin succeeded, so a failed start leaves no apply open.
    m_applying = true;
    m_failedChange = failed;
}

TSqlSession& TSqlProvider::ApplyingSession()
{
    if (!m_applying)
        throw EDatabaseError(Name(), "a change is applied only between BeginApply and CommitApply");
    TSqlSession& session = Session();
    // A false m_resolved means the table was forgotten since BeginApply; clearing m_applying lets
    // later calls see that no apply is open.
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

// SQLite sends a change at a time, inserts aside; PostgreSQL a pipeline.
std::size_t TSqlProvider::ApplyRun(std::span<const TRecordUpdate> updates)
{
    TSqlSession& session = ApplyingSession();
    auto* pipelines = dynamic_cast<TPgSession*>(&session);
    std::size_t done = 0;
    // Each pass lets the sender take what it can from the rest. If it takes none, the next change
    // goes alone. For example, with 5 changes: 3 are sent, the next pass takes 0, SendAlone
    // handles the fourth, done becomes 4, and the loop goes on from the fifth.
    while (done < updates.size()) {
        bool stopped = false;
        // Only a PostgreSQL session pipelines; any other session batches its inserts.
        const std::size_t sent = pipelines
            ? SendPipelined(*pipelines, updates.subspan(done), stopped)
            : SendInsertsAtOnce(updates.subspan(done), stopped);
        done += sent;
        // A sender that stopped has met a change that failed and was undone, so the run ends
        // there; done counts what it handled.
        if (stopped)
            return done;
        if (sent > 0)
            continue;
        if (!SendAlone(updates[done]))
            return done;
        ++done;
    }
    return done;
}

// So many changes go in one pipeline, whose statements' answers are read
// after all of them were sent; SQLite takes a run as well, sending its
// inserts at once.
std::size_t TSqlProvider::MostInRun() const
{
    return 256;
}

// False where the change failed and was undone alone; a failure that ends
// the apply is raised.
bool TSqlProvider::SendAlone(const TRecordUpdate& update)
{
    try {
        // EApplyEnded is caught first, so it always propagates, whatever m_failedChange says.
        ApplyUpdate(update, false);
        return true;
    } catch (const EApplyEnded&) {
        throw;
    } catch (const EDatabaseError&) {
        if (m_failedChange == TFailedChange::EndsTheApply)
            throw;
        // The change failed and was undone alone, so the caller's run stops at it.
        return false;
    }
}

TChangeShapes& TSqlProvider::Shapes()
{
    // Made on first use; Forget drops it with the table.
    if (!m_shapes)
        m_shapes = std::make_unique<TChangeShapes>();
    return *m_shapes;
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
        // On success m_applying is cleared below; on failure it follows whether the transaction is
        // still open.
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
    // Reads m_session directly rather than through Session, which throws, so this stays noexcept.
    // A transaction of another provider, or none at all, is left alone.
    if (m_connection && m_connection->m_session && m_connection->m_session->InTransactionOf(this))
        m_connection->m_session->Rollback();
}
