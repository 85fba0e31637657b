// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// A table that fetches from and applies to one table of a database, through
// a connection and a provider of its own, all owned together.

#include "dbclient/ClientDataSet.h"
#include "sql/SqlConnection.h"
#include "sql/SqlProvider.h"

#include <string>

struct TProvidedTable {
    // The connection is for the caller to point at a database.
    explicit TProvidedTable(const std::string& tableName)
    {
        Provider->SetName("Provider");
        Provider->SetConnection(Connection);
        Provider->SetTableName(tableName);
        Table->SetProviderName("Provider");
    }

    TComponent Owner { nullptr };
    TSqlConnection* Connection { new TSqlConnection(&Owner) };
    TSqlProvider* Provider { new TSqlProvider(&Owner) };
    TClientDataSet* Table { new TClientDataSet(&Owner) };
};
