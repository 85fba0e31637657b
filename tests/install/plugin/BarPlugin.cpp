// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The plug-in's one entry point: it binds a bar to a table made in code and
// returns 0 when the bar followed the table's records.

#include "db/DataSource.h"
#include "dbclient/ClientDataSet.h"
#include "ui/Application.h"
#include "ui/Form.h"

#include "ZtProgr.h"

#include <cstdio>

extern "C" __attribute__((visibility("default"))) int RunBoundBar()
{
    Application->Initialize();
    auto* form = new TForm(Application);
    auto* table = new TClientDataSet(form);
    table->SetFieldDefs({ { "Quantity", TFieldType::ftFloat } });
    table->CreateDataSet();
    auto* source = new TDataSource(form);
    source->SetDataSet(table);
    auto* bar = new TZtDbProgress(form);
    bar->SetParent(form);
    bar->SetDataSource(source);
    bar->SetDataField("Quantity");

    table->AppendRecord({ 30.0 });
    table->AppendRecord({ 75.0 });
    int atLast = bar->Position();
    table->First();
    int atFirst = bar->Position();
    if (atFirst != 30 || atLast != 75) {
        std::fprintf(stderr, "the bar stood at %d and %d, not 30 and 75\n", atFirst, atLast);
        return 1;
    }
    return 0;
}
