// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The two-column table of the program, made in code, for the table tests.

#include "db/DataSource.h"
#include "db/Field.h"
#include "dbclient/ClientDataSet.h"

#include <memory>
#include <utility>

struct TTestTable {
    // On a component of its own, or on form.
    explicit TTestTable(std::unique_ptr<TComponent> form = std::make_unique<TComponent>(nullptr))
        : Form(std::move(form))
    {
        Table->SetName("ClientDataSet1");
        Table->SetFieldDefs(
            { { "Date1", TFieldType::ftDateTime }, { "Numberic", TFieldType::ftFloat } });
        Table->CreateDataSet();
        Source->SetDataSet(Table);
    }

    TField& Date1() const { return Table->FieldByName("Date1"); }
    TField& Numberic() const { return Table->FieldByName("Numberic"); }

    std::unique_ptr<TComponent> Form;
    TClientDataSet* Table { new TClientDataSet(Form.get()) };
    TDataSource* Source { new TDataSource(Form.get()) };
};

// The same table holding the program's two start-up records, the second current.
struct TTwoRecordTable : TTestTable {
    explicit TTwoRecordTable(
        std::unique_ptr<TComponent> form = std::make_unique<TComponent>(nullptr))
        : TTestTable(std::move(form))
    {
        Table->AppendRecord({ 37683.0, 1.1 });
        Table->AppendRecord({ 41807.5, 2.2 });
    }
};

// A table with the same two records that turns read-only when told.
class TLockableTable : public TClientDataSet {
public:
    explicit TLockableTable(TComponent* owner)
        : TClientDataSet(owner)
    {
        SetFieldDefs({ { "Date1", TFieldType::ftDateTime }, { "Numberic", TFieldType::ftFloat } });
        CreateDataSet();
        AppendRecord({ 37683.0, 1.1 });
        AppendRecord({ 41807.5, 2.2 });
    }

    bool CanModify() const override { return !Locked; }

    bool Locked { false };
};
