// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Names on PostgreSQL that more than one column could answer to: columns
// that differ only in case.

#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PostgresCasedColumnsTest, EachFieldEditsItsOwnColumn)
{
    TScratchDatabase db(TBackend::Postgres);
    db.Exec(R"(CREATE TABLE cased (id integer PRIMARY KEY, "a" text, "A" text))");
    db.Exec("INSERT INTO cased VALUES (1, 'lower', 'upper')");
    TProvidedTable cased("cased");
    db.Configure(*cased.Connection);
    auto* table = cased.Table;
    table->Open();
    EXPECT_EQ(table->FieldByName("a").AsString(), "lower");
    EXPECT_EQ(table->FieldByName("A").AsString(), "upper");
    table->Edit();
    table->FieldByName("A").SetAsString("new upper");
    table->Post();
    EXPECT_EQ(table->ApplyUpdates(0), 0);
    EXPECT_EQ(db.Scalar(R"(SELECT "a" || '; ' || "A" FROM cased)"), "lower; new upper");
}

} // namespace
