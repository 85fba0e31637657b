// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Columns the database computes (generated columns, PostgreSQL's GENERATED
// ALWAYS identity) are read-only fields: fetched, compared and read back
// after each change, never written, even when the record's value differs.

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "../FieldValues.h"
#include "ProvidedTable.h"
#include "SqlFixture.h"

#include "db/Field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using enum TFieldType;

namespace {

enum TColumn : std::size_t { Id, Price, Quantity, Total, Label, Note, ColumnCount };

// Total is virtual on SQLite, stored on PostgreSQL (which has no virtual
// ones before 18); Label is stored on both. PostgreSQL's key is an identity
// that refuses a value, SQLite's the rowid, which takes one.
const std::string LinesSqlite = R"(CREATE TABLE "Lines" ("Id" INTEGER PRIMARY KEY,
    "Price" FLOAT8, "Quantity" INT4,
    "Total" FLOAT8 GENERATED ALWAYS AS ("Price" * "Quantity") VIRTUAL,
    "Label" VARCHAR(20) GENERATED ALWAYS AS ('x' || CAST("Quantity" AS TEXT)) STORED,
    "Note" TEXT))";
const std::string LinesPostgres = R"(CREATE TABLE "Lines" (
    "Id" bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "Price" float8, "Quantity" int4,
    "Total" float8 GENERATED ALWAYS AS ("Price" * "Quantity") STORED,
    "Label" varchar(20) GENERATED ALWAYS AS ('x' || CAST("Quantity" AS text)) STORED,
    "Note" text))";

// Two lines of another user's, the second without a price and so without a total.
struct GeneratedColumnsTest : testing::TestWithParam<TBackend>, TSqlFixture {
    GeneratedColumnsTest()
        : TSqlFixture(GetParam())
    {
        Db.Exec(Db.Pick(LinesSqlite, LinesPostgres));
        Db.Exec(R"(INSERT INTO "Lines" ("Price", "Quantity", "Note") VALUES (2.5, 4, 'a'),
            (NULL, 3, NULL))");
        Provider->SetTableName("Lines");
    }

    bool Pg() const { return Db.Backend() == TBackend::Postgres; }
    // A column of one line, as text.
    std::string Value(const std::string& column, int id)
    {
        return Db
            .Scalar("SELECT \"" + column + "\"" + (Pg() ? "::text" : "")
                + " FROM \"Lines\" WHERE \"Id\" = " + std::to_string(id))
            .value_or("<null>");
    }
};

// What the database computes for a line.
void ExpectComputed(const TRow& row)
{
    if (row[Price].IsNull())
        EXPECT_TRUE(row[Total].IsNull()) << Show(row[Total]);
    else
        EXPECT_TRUE(SameValue(row[Total], row[Price].Number() * row[Quantity].Number()))
            << Show(row[Total]);
    EXPECT_EQ(
        row[Label], TFieldValue("x" + std::to_string(static_cast<int>(row[Quantity].Number()))));
}

TEST_P(GeneratedColumnsTest, AreReadOnlyFieldsWithTheValuesTheDatabaseComputed)
{
    const TFieldDefs expected { { "Id", ftLargeint, 0, Pg() }, { "Price", ftFloat },
        { "Quantity", ftInteger }, { "Total", ftFloat, 0, true }, { "Label", ftString, 20, true },
        { "Note", ftString } };
    EXPECT_EQ(Fetch(), expected);
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(Rows[0], (TRow { 1, 2.5, 4, 10.0, "x4", "a" }));
    EXPECT_EQ(Rows[1], (TRow { 2, std::nullopt, 3, std::nullopt, "x3", std::nullopt }));
}

TEST_P(GeneratedColumnsTest, AnInsertSendsNoneAndReadsThemBack)
{
    ASSERT_EQ(Fetch().size(), ColumnCount);
    TRow line { std::nullopt, 1.5, 2, 999.0, "mine", "b" };
    ASSERT_EQ(ErrorOf([&] { Insert(line); }), "");
    EXPECT_EQ(line, (TRow { 3, 1.5, 2, 3.0, "x2", "b" }));
    EXPECT_EQ(Value("Label", 3), "x2");
}

// Each modify starts from what the last one read back, as a table's next edit
// does, so that its generated values are compared as read back where the mode
// compares them; a value of the record's own for them is never sent.
TEST_P(GeneratedColumnsTest, AModifySendsNoneAndReadsThemBackInEveryMode)
{
    ASSERT_EQ(Fetch().size(), ColumnCount);
    std::vector<TRow> lines = Rows;
    int quantity = 10;
    for (TUpdateMode mode :
        { TUpdateMode::upWhereAll, TUpdateMode::upWhereChanged, TUpdateMode::upWhereKeyOnly }) {
        Provider->SetUpdateMode(mode);
        for (TRow& line : lines) {
            SCOPED_TRACE(testing::Message()
                << "mode " << static_cast<int>(mode) << ", line " << Show(line[Id]));
            const TRow original = line;
            line[Price] = 2.0;
            line[Quantity] = ++quantity;
            line[Total] = -1.0;
            line[Label] = "mine";
            ASSERT_EQ(ErrorOf([&] { Modify(original, line); }), "");
            ExpectComputed(line);
            EXPECT_TRUE(SameValue(line[Total], 2.0 * quantity)) << Show(line[Total]);
        }
    }
    Fetch();
    EXPECT_THAT(Rows, testing::UnorderedElementsAreArray(lines));

    Provider->SetUpdateMode(TUpdateMode::upWhereAll);
    EXPECT_EQ(ErrorOf([&] { Delete(lines[0]); }), "");
    EXPECT_EQ(Db.Scalar("SELECT count(*) FROM \"Lines\""), "1");
}

TEST_P(GeneratedColumnsTest, ATableShowsThemReadOnlyAndAppliesItsChangesAroundThem)
{
    TProvidedTable lines("Lines");
    Db.Configure(*lines.Connection);
    lines.Table->SetName("LinesTable");
    lines.Table->Open();
    ASSERT_EQ(lines.Table->Fields().size(), ColumnCount);
    for (const char* name : { "Total", "Label" })
        EXPECT_TRUE(lines.Table->FieldByName(name).ReadOnly()) << name;
    EXPECT_EQ(lines.Table->FieldByName("Id").ReadOnly(), Pg());
    EXPECT_FALSE(lines.Table->FieldByName("Price").ReadOnly());
    lines.Table->Edit();
    EXPECT_EQ(ErrorOf([&] { lines.Table->FieldByName("Total").SetAsFloat(1); }),
        "LinesTable: Field 'Total' cannot be modified");
    lines.Table->FieldByName("Quantity").SetAsInteger(6);
    lines.Table->Post();
    // A run of inserts, each giving every column it may: SQLite must read
    // each one back rather than send them at once as they were given.
    for (int i = 1; i <= 3; ++i) {
        lines.Table->Append();
        if (!Pg())
            lines.Table->FieldByName("Id").SetAsInteger(10 + i);
        lines.Table->FieldByName("Price").SetAsFloat(0.5 * i);
        lines.Table->FieldByName("Quantity").SetAsInteger(i);
        lines.Table->FieldByName("Note").SetAsString("new");
        lines.Table->Post();
    }
    ASSERT_EQ(lines.Table->ApplyUpdates(0), 0);

    std::vector<TRow> shown;
    for (lines.Table->First(); !lines.Table->Eof(); lines.Table->Next()) {
        TRow& row = shown.emplace_back();
        for (auto* field : lines.Table->Fields())
            row.push_back(field->Value());
        ExpectComputed(row);
    }
    Fetch();
    EXPECT_THAT(shown, testing::UnorderedElementsAreArray(Rows));
    EXPECT_EQ(Value("Total", 1), "15");
    EXPECT_EQ(Db.Scalar("SELECT count(*) FROM \"Lines\" WHERE \"Note\" = 'new'"), "3");
}

INSTANTIATE_TEST_SUITE_P(Backends, GeneratedColumnsTest,
    testing::Values(TBackend::Sqlite, TBackend::Postgres), ByBackend());

struct TIdentityCase : TCase {
    std::string Generated;
    bool ReadOnly;
    // The key a tag inserted with key 7 has, and then one modified to key 8.
    int Inserted;
    int Modified;
};

class PostgresIdentityTest : public testing::TestWithParam<TIdentityCase> { };

// An identity GENERATED BY DEFAULT takes a value, as a serial does.
TEST_P(PostgresIdentityTest, IsReadOnlyOnlyWhenGeneratedAlways)
{
    const TIdentityCase& c = GetParam();
    TSqlFixture f(TBackend::Postgres);
    f.Db.Exec(
        "CREATE TABLE \"Tags\" (\"Id\" bigint " + c.Generated + " AS IDENTITY, \"Name\" text)");
    f.Provider->SetTableName("Tags");
    f.Provider->SetKeyFields("Name");
    EXPECT_EQ(
        f.Fetch(), (TFieldDefs { { "Id", ftLargeint, 0, c.ReadOnly }, { "Name", ftString } }));

    TRow tag { 7, "seven" };
    ASSERT_EQ(ErrorOf([&] { f.Insert(tag); }), "");
    EXPECT_EQ(tag, (TRow { c.Inserted, "seven" }));
    const TRow original = tag;
    tag = { 8, "eight" };
    ASSERT_EQ(ErrorOf([&] { f.Modify(original, tag); }), "");
    EXPECT_EQ(tag, (TRow { c.Modified, "eight" }));
    EXPECT_EQ(f.Db.Scalar("SELECT \"Id\" FROM \"Tags\""), std::to_string(c.Modified));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PostgresIdentityTest,
    testing::Values(TIdentityCase { { "GeneratedAlways" }, "GENERATED ALWAYS", true, 1, 1 },
        TIdentityCase { { "GeneratedByDefault" }, "GENERATED BY DEFAULT", false, 7, 8 }),
    CaseName());

} // namespace
