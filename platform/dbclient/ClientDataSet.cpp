// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "dbclient/ClientDataSet.h"

#include "classes/Errors.h"
#include "classes/Published.h"
#include "db/NotifyEach.h"
#include "dbclient/ChangeLog.h"
#include "dbclient/RowStore.h"
#include "dbclient/TablePacket.h"
#include "rtl/SameText.h"
#include "rtl/WaitHook.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <string_view>

namespace {

// Orders names as SameText compares them.
struct TTextLess {
    bool operator()(std::string_view a, std::string_view b) const
    {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        return std::ranges::lexicographical_compare(a, b, {}, lower, lower);
    }
};

TFieldType ReadFieldType(const TStoredValue& value)
{
    if (value.Kind == TStoredValue::TKind::Identifier) {
        if (auto type = FieldTypeNamed(value.Text))
            return *type;
    }
    throw EReadError("expected " + FieldTypeNames() + " as DataType");
}

TFieldDef ReadFieldDef(const TStoredItem& item, TLoadContext& context)
{
    TFieldDef def;
    long long size = 0;
    for (auto& property : item.Properties) {
        if (SameText(property.Name, "Name")) {
            if (property.Value.Kind != TStoredValue::TKind::String)
                throw EReadError("expected a quoted string as Name");
            def.Name = property.Value.Text;
        } else if (SameText(property.Name, "DataType")) {
            def.DataType = ReadFieldType(property.Value);
        } else if (SameText(property.Name, "Size")) {
            AssignStoredValue<long long>(
                property.Value, context, [&](long long value) { size = value; });
        } else {
            throw EReadError("a field definition has no property " + property.Name);
        }
    }
    if (def.Name.empty())
        throw EReadError("a field definition needs a Name");
    if (auto fault = SizeFault(def.DataType, size); !fault.empty())
        throw EReadError("field definition '" + def.Name + "' " + fault);
    def.Size = static_cast<int>(size);
    return def;
}

TPropertyInfo FieldDefsProperty()
{
    return { "FieldDefs",
        [](TPersistent& instance, const TStoredValue& value, TLoadContext& context) {
            if (value.Kind != TStoredValue::TKind::Items)
                throw EReadError("expected a list of field definitions");
            TFieldDefs defs;
            for (auto& item : value.Items)
                defs.push_back(ReadFieldDef(item, context));
            dynamic_cast<TClientDataSet&>(instance).SetFieldDefs(std::move(defs));
        },
        {} };
}

// Lists the table keeps in a layout but has no use for: they must stay empty.
TPropertyInfo EmptyListProperty(std::string name)
{
    return { std::move(name),
        [](TPersistent&, const TStoredValue& value, TLoadContext&) {
            if (value.Kind != TStoredValue::TKind::Items || !value.Items.empty())
                throw EReadError("expected an empty list <>");
        },
        {} };
}

} // namespace

TClientDataSet::TClientDataSet(TComponent* owner)
    : TDataSet(owner)
    , m_changes(std::make_unique<TChangeLog>())
{
}

TClientDataSet::~TClientDataSet()
{
    Destroying();
    // A destructor cannot pass on a control's failure; closing finishes anyway.
    CaptureFailure([this] { Close(); });
}

const TClassInfo& TClientDataSet::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TClientDataSet, TDataSet>("TClientDataSet")
              .AddProperty(EmptyListProperty("Aggregates"))
              .AddProperty(FieldDefsProperty())
              .AddProperty(EmptyListProperty("IndexDefs"))
              .AddProperty(EmptyListProperty("Params"))
              .AddProperty(PublishedProperty("ProviderName", &TClientDataSet::SetProviderName))
              .AddProperty(PublishedProperty("StoreDefs", &TClientDataSet::SetStoreDefs))
              .AddProperty(PublishedProperty("Data", &TClientDataSet::SetData));
    return info;
}

void TClientDataSet::SetFieldDefs(TFieldDefs fieldDefs)
{
    // Checked here rather than first by the packet they are written to, so
    // that the error names what the caller gave.
    std::set<std::string_view, TTextLess> names;
    for (std::size_t i = 0; i < fieldDefs.size(); ++i) {
        const std::string& name = fieldDefs[i].Name;
        if (name.empty())
            DatabaseError("Field " + std::to_string(i + 1) + " has no name");
        if (!names.insert(name).second)
            DatabaseError("Duplicate field name '" + name + "'");
        if (auto fault = SizeFault(fieldDefs[i].DataType, fieldDefs[i].Size); !fault.empty())
            DatabaseError("Field '" + name + "' " + fault);
    }
    m_fieldDefs = std::move(fieldDefs);
}

void TClientDataSet::SetData(const std::vector<std::uint8_t>& data)
{
    m_packetColumns = ReadStoredData(data, Name());
    if (Active()) {
        Close();
        Open();
    }
}

void TClientDataSet::CreateDataSet()
{
    if (m_fieldDefs.empty())
        DatabaseError("No fields defined; cannot create dataset");
    SetData(WriteStoredData(m_fieldDefs, Name()));
    Open();
}

void TClientDataSet::SetProviderName(std::string providerName)
{
    if (providerName == m_providerName)
        return;
    if (Active())
        DatabaseError("Cannot change ProviderName of an open table");
    m_providerName = std::move(providerName);
}

TProvider& TClientDataSet::Provider() const
{
    if (m_providerName.empty() || !Owner())
        DatabaseError("Missing data provider or data packet");
    auto* provider = dynamic_cast<TProvider*>(Owner()->FindComponent(m_providerName));
    if (!provider)
        DatabaseError("Provider '" + m_providerName + "' not found");
    return *provider;
}

std::unique_ptr<TRowStore> TClientDataSet::FetchRows(TProvider& provider, TFieldDefs& columns) const
{
    TWaitScope waiting;
    std::unique_ptr<TRowStore> rows;
    try {
        provider.Fetch(
            [&](const TFieldDefs& columnsRead) {
                columns = columnsRead;
                std::vector<TFieldType> types;
                for (auto& column : columns)
                    types.push_back(column.DataType);
                rows = std::make_unique<TRowStore>(types);
            },
            [&](std::span<const TFieldValue> values) { rows->Insert(rows->Count(), values); });
    } catch (const EDatabaseError& error) {
        DatabaseError(error.Message());
    }
    if (!rows)
        DatabaseError("The provider gave no columns");
    return rows;
}

TFieldDefs TClientDataSet::InternalOpen()
{
    if (!m_providerName.empty()) {
        TFieldDefs columns;
        m_rows = FetchRows(Provider(), columns);
        m_changes->Reset(m_rows->ColumnTypes());
        m_fieldDefs = std::move(columns);
        return m_fieldDefs;
    }
    if (!m_packetColumns)
        DatabaseError("Missing data provider or data packet");
    std::vector<TFieldType> types;
    for (auto& column : *m_packetColumns)
        types.push_back(column.DataType);
    m_rows = std::make_unique<TRowStore>(types);
    m_changes->Reset(types);
    m_fieldDefs = *m_packetColumns;
    return m_fieldDefs;
}

void TClientDataSet::InternalClose()
{
    m_rows.reset();
    m_changes->Clear();
}

std::size_t TClientDataSet::InternalRecordCount() const
{
    return m_rows ? m_rows->Count() : 0;
}

TFieldValue TClientDataSet::InternalValue(std::size_t record, std::size_t column) const
{
    return m_rows->Value(record, column);
}

void TClientDataSet::InternalReadRecord(std::size_t record, std::span<TFieldValue> values) const
{
    m_rows->ReadRow(record, values);
}

int TClientDataSet::ChangeCount() const
{
    return m_changes->Count();
}

std::vector<TFieldValue> TClientDataSet::RowValues(std::size_t record) const
{
    std::vector<TFieldValue> values(m_rows->ColumnCount());
    m_rows->ReadRow(record, values);
    return values;
}

void TClientDataSet::InternalInsert(std::size_t record, std::span<const TFieldValue> values)
{
    // Logged first: a full log refuses the change before the row is there.
    m_rows->Insert(record, values, m_changes->Inserted());
}

void TClientDataSet::InternalUpdate(std::size_t record, std::span<const TFieldValue> values)
{
    auto tag = m_rows->Tag(record);
    std::vector<TFieldValue> before;
    if (TChangeLog::NeedsOriginal(tag))
        before = RowValues(record);
    m_rows->WriteRow(record, values);
    m_rows->SetTag(record, m_changes->Modified(tag, before));
}

void TClientDataSet::InternalDelete(std::size_t record)
{
    auto tag = m_rows->Tag(record);
    std::vector<TFieldValue> before;
    if (TChangeLog::NeedsOriginal(tag))
        before = RowValues(record);
    m_changes->Deleted(tag, before, record);
    m_rows->Delete(record);
}

std::size_t TClientDataSet::InternalRefresh(std::size_t current)
{
    if (ChangeCount() > 0)
        DatabaseError("Must apply updates before refreshing data");
    TProvider& provider = Provider();
    std::vector<TFieldValue> key;
    auto keyColumns = provider.KeyColumns();
    if (!keyColumns.empty() && current < m_rows->Count()) {
        for (auto column : keyColumns)
            key.push_back(m_rows->Value(current, column));
    }
    TFieldDefs columns;
    auto rows = FetchRows(provider, columns);
    if (columns != m_fieldDefs)
        DatabaseError("The table's columns changed; close it and open it again");
    m_rows = std::move(rows);
    if (key.empty())
        return current;
    for (std::size_t record = 0; record < m_rows->Count(); ++record) {
        bool same = true;
        for (std::size_t i = 0; i < keyColumns.size() && same; ++i)
            same = m_rows->Value(record, keyColumns[i]) == key[i];
        if (same)
            return record;
    }
    return current;
}

// A record with a change to send, where it stands now, and what became of it.
// Its values are read from its row as it is sent, so that a million pending
// records cost no copy of their values each.
struct TClientDataSet::TPending {
    enum class TOutcome : std::uint8_t { Pending, Applied, Cancelled, Refreshed };

    std::uint32_t Tag { 0 };
    TOutcome Outcome { TOutcome::Pending };
    // Its row, or none for a deleted record.
    std::optional<std::size_t> Record;
    // Its entry in the change log; none for an insert.
    const TChangeLog::TEntry* Logged { nullptr };
    // What its row takes once settled, where that is not what it holds: the
    // record as the database made it, or as it is there now when refreshed
    // (none when it has gone).
    std::unique_ptr<std::vector<TFieldValue>> Settled;

    TUpdateKind Kind() const
    {
        if (!Record)
            return TUpdateKind::ukDelete;
        return TChangeLog::IsInsert(Tag) ? TUpdateKind::ukInsert : TUpdateKind::ukModify;
    }
};

// Buffers for a run of changes sent together: the records' values as
// fetched, now, and as they were sent, one row of columns each.
struct TClientDataSet::TRun {
    std::vector<TFieldValue> Originals;
    std::vector<TFieldValue> Values;
    std::vector<TFieldValue> Sent;
    std::vector<TRecordUpdate> Updates;
};

// The values a record sends: as fetched, and now; and what they were before
// the provider wrote back what the database made of them. One value per
// column each, used again for every record.
struct TClientDataSet::TRecordBuffers {
    explicit TRecordBuffers(std::size_t columns)
        : Original(columns)
        , Current(columns)
        , Sent(columns)
    {
    }
    std::vector<TFieldValue> Original;
    std::vector<TFieldValue> Current;
    std::vector<TFieldValue> Sent;
};

std::vector<TClientDataSet::TPending> TClientDataSet::PendingRecords() const
{
    // Each record takes the place of its sequence, the order they are sent
    // in, so that they need no sort; the places left empty, of records
    // inserted and deleted again or applied before, are dropped.
    std::vector<TPending> pending(m_changes->LastSequence());
    m_rows->ForEachTagged([&](std::size_t row, std::uint32_t tag) {
        TPending& record = pending[TChangeLog::Sequence(tag) - 1];
        record.Tag = tag;
        record.Record = row;
    });
    for (const auto& entry : m_changes->Entries()) {
        TPending& record = pending[entry.Tag - 1];
        record.Logged = &entry;
        if (entry.Kind == TUpdateKind::ukDelete)
            record.Tag = entry.Tag;
    }
    std::erase_if(pending, [](const TPending& record) { return record.Tag == 0; });
    return pending;
}

int TClientDataSet::ApplyUpdates(int maxErrors)
{
    if (!Active())
        DatabaseError("Cannot perform this operation on a closed dataset");
    CheckBrowseMode();
    if (ChangeCount() == 0)
        return 0;
    TProvider& provider = Provider();
    // The apply's statements are one wait for the window's busy sign.
    TWaitScope waiting;
    auto pending = PendingRecords();
    int errors = 0;
    bool aborted = false;
    // Without a handler the first failure ends the apply, which then needs
    // no change undone alone.
    try {
        provider.BeginApply(
            OnReconcileError ? TFailedChange::UndoneAlone : TFailedChange::EndsTheApply);
    } catch (const EDatabaseError& error) {
        DatabaseError(error.Message());
    }
    TRecordBuffers buffers(m_rows->ColumnCount());
    TRun run;
    try {
        for (std::size_t at = 0; at < pending.size();) {
            at += ApplyRun(provider, std::span(pending).subspan(at), run);
            if (at == pending.size())
                break;
            if (!ApplyRecord(provider, pending[at++], buffers, aborted))
                ++errors;
            if (aborted || (maxErrors >= 0 && errors > maxErrors)) {
                aborted = true;
                break;
            }
        }
    } catch (...) {
        // A failure, a handler's own exception or a lack of memory: nothing
        // of the apply stands, and its transaction is not left open.
        provider.RollbackApply();
        throw;
    }
    if (aborted) {
        provider.RollbackApply();
        return errors;
    }
    try {
        provider.CommitApply();
    } catch (const EDatabaseError& error) {
        provider.RollbackApply();
        DatabaseError(error.Message());
    }
    SettleApplied(pending);
    ForgetSettled(pending);
    Resync();
    return errors;
}

// Sends one record's change, asking the handler what to do on each failure;
// returns whether the change reached the database.
bool TClientDataSet::ApplyRecord(
    TProvider& provider, TPending& record, TRecordBuffers& buffers, bool& aborted)
{
    std::span<const TFieldValue> original;
    if (record.Logged) {
        m_changes->ReadOriginal(*record.Logged, buffers.Original);
        original = buffers.Original;
    }
    std::span<TFieldValue> values;
    std::vector<TFieldValue>& sent = buffers.Sent;
    if (record.Record) {
        m_rows->ReadRow(*record.Record, buffers.Current);
        values = buffers.Current;
    }
    // What the row holds, to tell what the provider wrote back or the handler corrected.
    std::ranges::copy(values, sent.begin());
    bool keyOnly = false;
    // A handler that corrects a record into another failure each time must
    // not keep the apply going for ever.
    constexpr int MostRetries = 8;
    for (int attempt = 0;; ++attempt) {
        try {
            provider.ApplyUpdate({ record.Kind(), original, values }, keyOnly);
            SettleApplied(record, values, std::span(sent).first(values.size()));
            return true;
        } catch (const EApplyEnded& ended) {
            // Nothing is left for a handler to decide.
            DatabaseError(ended.Message());
        } catch (const EDatabaseError& failure) {
            if (!OnReconcileError)
                DatabaseError(failure.Message());
            std::optional<std::vector<TFieldValue>> now;
            std::string message = failure.Message();
            bool nowKnown = true;
            if (record.Kind() != TUpdateKind::ukInsert) {
                // The database's record is for the handler to see; failing to
                // read it must not hide the failure itself, nor pass for a
                // record that has gone.
                try {
                    now = provider.CurrentRow(original);
                } catch (const EDatabaseError& unread) {
                    message
                        += "; its record in the database could not be read: " + unread.Message();
                    nowKnown = false;
                }
            }
            EReconcileError error(std::move(message), m_fieldDefs,
                { original.begin(), original.end() }, { values.begin(), values.end() }, now,
                nowKnown);
            auto action = TReconcileAction::raSkip;
            OnReconcileError(*this, error, record.Kind(), action);
            switch (action) {
            case TReconcileAction::raSkip:
                return false;
            case TReconcileAction::raAbort:
                aborted = true;
                return false;
            case TReconcileAction::raCancel:
                record.Outcome = TPending::TOutcome::Cancelled;
                return false;
            case TReconcileAction::raRefresh:
                // Nothing to take: removing the record would lose one that
                // may well still be there.
                if (!nowKnown)
                    return false;
                if (now)
                    record.Settled = std::make_unique<std::vector<TFieldValue>>(std::move(*now));
                record.Outcome = TPending::TOutcome::Refreshed;
                return false;
            case TReconcileAction::raCorrect:
                if (record.Kind() != TUpdateKind::ukDelete)
                    std::ranges::copy(error.NewValues(), values.begin());
                break;
            case TReconcileAction::raMerge:
                keyOnly = true;
                break;
            }
            if (attempt == MostRetries)
                return false;
        }
    }
}

// Hands the provider the run of changes that records start with, for it to
// send as many at once as it can; returns how many it sent.
std::size_t TClientDataSet::ApplyRun(TProvider& provider, std::span<TPending> records, TRun& run)
{
    const std::size_t count = std::min(records.size(), provider.MostInRun());
    if (count == 0)
        return 0;
    const std::size_t width = m_rows->ColumnCount();
    run.Originals.resize(count * width);
    run.Values.resize(count * width);
    run.Updates.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TPending& record = records[i];
        std::span<TFieldValue> original;
        if (record.Logged) {
            original = std::span(run.Originals).subspan(i * width, width);
            m_changes->ReadOriginal(*record.Logged, original);
        }
        std::span<TFieldValue> values;
        if (record.Record) {
            values = std::span(run.Values).subspan(i * width, width);
            m_rows->ReadRow(*record.Record, values);
        }
        run.Updates[i] = { record.Kind(), original, values };
    }
    run.Sent = run.Values;
    std::size_t sent = 0;
    try {
        sent = std::min(provider.ApplyRun(run.Updates), count);
    } catch (const EDatabaseError& failure) {
        DatabaseError(failure.Message());
    }
    for (std::size_t i = 0; i < sent; ++i)
        SettleApplied(records[i], run.Updates[i].Current,
            std::span(run.Sent).subspan(i * width, run.Updates[i].Current.size()));
    return sent;
}

// The record reached the database; its row takes what the provider wrote
// back only where that differs from what was sent.
void TClientDataSet::SettleApplied(
    TPending& record, std::span<const TFieldValue> values, std::span<const TFieldValue> sent)
{
    record.Outcome = TPending::TOutcome::Applied;
    if (!std::ranges::equal(
            values, sent, [](const auto& now, const auto& was) { return now.IsIdenticalTo(was); }))
        record.Settled = std::make_unique<std::vector<TFieldValue>>(values.begin(), values.end());
}

// After the commit: what the database took leaves the change log, written
// back as the database made it; cancelled and refreshed records take the
// values they were given. Rows change place last, the later first, so that the
// places found before stay right.
void TClientDataSet::SettleApplied(std::vector<TPending>& pending)
{
    std::vector<std::size_t> rowsToDelete;
    std::vector<const TChangeLog::TEntry*> rowsToRestore;
    std::vector<TFieldValue> original(m_rows->ColumnCount());
    for (auto& record : pending) {
        const TChangeLog::TEntry* logged = record.Logged;
        switch (record.Outcome) {
        case TPending::TOutcome::Pending:
            continue;
        case TPending::TOutcome::Applied:
            if (record.Record && record.Settled)
                m_rows->WriteRow(*record.Record, *record.Settled);
            if (record.Record)
                m_rows->SetTag(*record.Record, 0);
            break;
        case TPending::TOutcome::Cancelled:
            if (!record.Record)
                rowsToRestore.push_back(logged);
            else if (record.Kind() == TUpdateKind::ukInsert)
                rowsToDelete.push_back(*record.Record);
            else {
                m_changes->ReadOriginal(*logged, original);
                m_rows->WriteRow(*record.Record, original);
            }
            if (record.Record)
                m_rows->SetTag(*record.Record, 0);
            break;
        case TPending::TOutcome::Refreshed:
            if (record.Settled && record.Record) {
                m_rows->WriteRow(*record.Record, *record.Settled);
                m_rows->SetTag(*record.Record, 0);
            } else if (record.Settled) {
                m_rows->Insert(m_rows->Count(), *record.Settled);
            } else if (record.Record) {
                rowsToDelete.push_back(*record.Record);
            }
            break;
        }
    }
    std::ranges::sort(rowsToDelete, std::greater {});
    for (auto row : rowsToDelete)
        m_rows->Delete(row);
    for (auto* entry : rowsToRestore) {
        m_changes->ReadOriginal(*entry, original);
        m_rows->Insert(std::min<std::size_t>(entry->DeletedAt, m_rows->Count()), original);
    }
}

// Settled records leave the change log, and so do records inserted and
// deleted again, which had nothing to send.
void TClientDataSet::ForgetSettled(const std::vector<TPending>& pending)
{
    // Then the log simply empties.
    if (std::ranges::none_of(pending,
            [](const TPending& record) { return record.Outcome == TPending::TOutcome::Pending; })) {
        m_changes->Clear();
        return;
    }
    std::vector<std::uint32_t> settled;
    for (const auto& record : pending) {
        if (record.Outcome != TPending::TOutcome::Pending)
            settled.push_back(record.Tag);
    }
    m_changes->ForgetApplied(settled);
}

void TClientDataSet::CancelUpdates()
{
    if (!Active() || ChangeCount() == 0)
        return;
    Cancel();
    auto pending = PendingRecords();
    for (auto& record : pending)
        record.Outcome = TPending::TOutcome::Cancelled;
    // Deleted records come back in the reverse order of their deletes, each
    // where it stood, so the rows stand as they did.
    std::ranges::reverse(pending);
    SettleApplied(pending);
    m_changes->Clear();
    Resync();
}

void TClientDataSet::Resync()
{
    TDataSet::Resync(static_cast<std::size_t>(std::max(RecNo() - 1, 0)));
}
