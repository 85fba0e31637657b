// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// A provider over rows in memory, standing in for a database: its first
// column is the key, a null key on insert is generated, and a change whose
// original differs from the stored row in any column is a conflict.

#include "dbclient/Provider.h"
#include "rtl/Exception.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using TRow = std::vector<TFieldValue>;

// Tests set its public fields to shape the rows and the failures, then read the counters and Sent
// to see what the table asked of it.
class TMemoryProvider : public TProvider {
public:
    using TProvider::TProvider;

    void Fetch(const std::function<void(const TFieldDefs&)>& columnsRead,
        const std::function<void(std::span<const TFieldValue>)>& addRow) override
    {
        ++Fetches;
        columnsRead(Columns);
        for (auto& row : Rows)
            addRow(row);
    }

    std::vector<std::size_t> KeyColumns() const override { return { 0 }; }
    std::string ReadOnlyReason() override { return ReadOnly; }

    void BeginApply(TFailedChange) override
    {
        Applying = true;
        // The snapshot taken here is what RollbackApply restores, so a rollback undoes every
        // update applied since BeginApply, not just the one that failed.
        Before = Rows;
        Sent.clear();
    }

    void ApplyUpdate(const TRecordUpdate& update, bool keyOnly) override
    {
        // Recorded before FailWhen is asked, so a refused update still shows in Sent.
        Sent.push_back(update.Kind);
        if (FailWhen && FailWhen(update))
            throw EDatabaseError("The database refused the record");
        if (update.Kind == TUpdateKind::ukInsert) {
            // A null key is filled from LastKey: starting from 100, the first generated key is 101
            // and the next 102, and the caller sees it in update.Current.
            if (update.Current[0].IsNull())
                update.Current[0] = static_cast<double>(++LastKey);
            if (Find(update.Current[0]))
                throw EDatabaseError("Duplicate key");
            Rows.emplace_back(update.Current.begin(), update.Current.end());
            return;
        }
        auto* row = Find(update.Original[0]);
        // Modify and delete find the row by the original key. Unless keyOnly, every stored column
        // must also equal Original, so a stored {2, "Coffee", 20.0} against an original quantity
        // of 25.0 is a conflict.
        if (!row || (!keyOnly && !std::equal(row->begin(), row->end(), update.Original.begin())))
            throw EUpdateConflict("Record changed by another user", { update.Original[0] });
        if (update.Kind == TUpdateKind::ukModify)
            row->assign(update.Current.begin(), update.Current.end());
        else
            Rows.erase(Rows.begin() + (row - Rows.data()));
    }

    void CommitApply() override
    {
        // Throws before Applying is cleared, so after a failed commit Applying stays true until
        // RollbackApply.
        if (FailCommit)
            throw EDatabaseError("The server went away");
        Applying = false;
        ++Commits;
    }

    void RollbackApply() noexcept override
    {
        Applying = false;
        Rows = Before;
        ++Rollbacks;
    }

    std::optional<TRow> CurrentRow(std::span<const TFieldValue> original) override
    {
        if (FailCurrentRow)
            throw EDatabaseError("The row holds what no field can");
        if (auto* row = Find(original[0]))
            return *row;
        return std::nullopt;
    }

    // Linear search on column 0; the pointer it returns stays valid only until Rows gains or loses
    // rows.
    TRow* Find(const TFieldValue& key)
    {
        for (auto& row : Rows) {
            if (row[0] == key)
                return &row;
        }
        return nullptr;
    }

    TFieldDefs Columns { { "ID", TFieldType::ftInteger }, { "Product", TFieldType::ftString, 40 },
        { "Quantity", TFieldType::ftFloat } };
    std::vector<TRow> Rows { { 1, "Tea", 10.0 }, { 2, "Coffee", 20.0 }, { 3, "Cocoa", 30.0 } };
    std::function<bool(const TRecordUpdate&)> FailWhen;
    // What ReadOnlyReason says: empty, the rows take changes.
    std::string ReadOnly;
    bool FailCommit { false };
    bool FailCurrentRow { false };
    // Generated keys start above the three keys already in Rows.
    double LastKey { 100 };
    std::vector<TRow> Before;
    std::vector<TUpdateKind> Sent;
    int Fetches { 0 };
    int Commits { 0 };
    int Rollbacks { 0 };
    // Between BeginApply and its commit or rollback.
    bool Applying { false };
};
