// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A program of the kind users write around the bar, such as a test or a
// tool: it binds a bar to a table made in code, reads its positions and
// returns from main without running the event loop. It exits with 0 when
// the bar followed the table.

#include "db/DataSource.h"
#include "dbclient/ClientDataSet.h"
#include "ui/Application.h"
#include "ui/Form.h"

#include "ZtProgr.h"

#include <cstdio>

int main()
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

    table->AppendRecord({ 12.5 });
    table->AppendRecord({ 250.0 });
    int atLast = bar->Position();
    table->First();
    int atFirst = bar->Position();
    if (atFirst != 12 || atLast != 100) {
        std::fprintf(stderr, "the bar stood at %d and %d, not 12 and 100\n", atFirst, atLast);
        return 1;
    }
    return 0;
}
