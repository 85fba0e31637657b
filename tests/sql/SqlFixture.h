// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// A connection and a provider over a scratch database of either driver, with
// the rows a fetch handed on and a one-change apply.

#include "ScratchDatabase.h"

#include "dbclient/Provider.h"
#include "sql/SqlConnection.h"
#include "sql/SqlProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TRow = std::vector<TFieldValue>;

struct TSqlFixture {
    explicit TSqlFixture(TBackend backend)
        : Db(backend)
    {
        Db.Configure(*Connection);
        Connection->SetName("SqlConnection1");
        Provider->SetName("SqlProvider1");
        Provider->SetConnection(Connection);
    }

    // Fetches the provider's table into Rows.
    TFieldDefs Fetch()
    {
        Rows.clear();
        return Provider->Fetch(
            [&](std::span<const TFieldValue> row) { Rows.emplace_back(row.begin(), row.end()); });
    }

    // One change in an apply of its own; a failure rolls the apply back.
    void Apply(TUpdateKind kind, const TRow& original, TRow& current, bool keyOnly = false)
    {
        Provider->BeginApply();
        try {
            Provider->ApplyUpdate({ kind, original, current }, keyOnly);
            Provider->CommitApply();
        } catch (...) {
            Provider->RollbackApply();
            throw;
        }
    }
    void Modify(const TRow& original, TRow& current, bool keyOnly = false)
    {
        Apply(TUpdateKind::ukModify, original, current, keyOnly);
    }
    void Insert(TRow& current) { Apply(TUpdateKind::ukInsert, {}, current); }
    void Delete(const TRow& original, bool keyOnly = false)
    {
        TRow none;
        Apply(TUpdateKind::ukDelete, original, none, keyOnly);
    }

    TScratchDatabase Db;
    TComponent Owner { nullptr };
    TSqlConnection* Connection { new TSqlConnection(&Owner) };
    TSqlProvider* Provider { new TSqlProvider(&Owner) };
    std::vector<TRow> Rows;
};

// Names a backend's case as the test's id.
struct ByBackend {
    std::string operator()(const testing::TestParamInfo<TBackend>& tested) const
    {
        return BackendName(tested.param);
    }
};
