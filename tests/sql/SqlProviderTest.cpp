// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "../FieldValues.h"
#include "SqlFixture.h"

#include "rtl/DateTime.h"
#include "sql/ColumnKinds.h"

#include <QSqlQuery>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using testing::HasSubstr;
using enum TFieldType;

namespace {

// The columns of the orders table, in order.
enum TColumn : std::size_t { Id, Product, Quantity, Weight, Ordered, Paid, Note, Count };

// SQLite's form of the orders table: "Id" as INTEGER PRIMARY KEY makes it the rowid, so an insert
// without an Id gets one. "Product" is NOT NULL with a default, which the insert and failure tests
// rely on. The column order must match TColumn.
const std::string OrdersSqlite = R"(CREATE TABLE "Orders" ("Id" INTEGER PRIMARY KEY,
    "Product" VARCHAR(40) NOT NULL DEFAULT 'none', "Quantity" DOUBLE, "Weight" REAL,
    "Ordered" TIMESTAMP, "Paid" BOOLEAN, "Note" TEXT, "Count" SMALLINT))";
// PostgreSQL's form of the same table: bigserial gives "Id" a sequence for generated keys, and
// "Weight" is a four-byte real. The Weight checks expect a four-byte float from it, not a double.
const std::string OrdersPostgres = R"(CREATE TABLE "Orders" ("Id" bigserial PRIMARY KEY,
    "Product" varchar(40) NOT NULL DEFAULT 'none', "Quantity" double precision, "Weight" real,
    "Ordered" timestamp, "Paid" boolean, "Note" text, "Count" smallint))";

// Builds a date-time value by combining an encoded date with an encoded time of day. The tests
// compare the provider's Ordered values against it.
TFieldValue At(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    return ComposeDateTime(
        EncodeDate(year, month, day), EncodeTime(hour, minute, second, millisecond));
}

// Two orders of another user's, the first with a time finer than a millisecond
// and a float of PostgreSQL's four bytes, the second with empty values.
struct TOrdersFixture : TSqlFixture {
    // Creates the orders table for the backend, inserts its two rows and points the provider at
    // it.
    explicit TOrdersFixture(TBackend backend)
        : TSqlFixture(backend)
    {
        // Pick takes its first argument on SQLite and its second on PostgreSQL, as Pg and
        // Description show.
        Db.Exec(Db.Pick(OrdersSqlite, OrdersPostgres));
        // SQLite is given the booleans as 1 and 0 and Tea's time to the millisecond. PostgreSQL is
        // given true and false and a time to the microsecond.
        Db.Exec(Db.Pick(
            "INSERT INTO \"Orders\" VALUES (1, 'Tea', 2.5, 0.1, '2024-05-06 07:08:09.123', 1, "
            "NULL, 3), (2, 'Cocoa', 0.1, NULL, NULL, 0, 'dark', NULL)",
            "INSERT INTO \"Orders\" VALUES (1, 'Tea', 2.5, 0.1, '2024-05-06 07:08:09.123456', "
            "true, NULL, 3), (2, 'Cocoa', 0.1, NULL, NULL, false, 'dark', NULL)"));
        // Rows inserted with explicit ids do not move the bigserial sequence. Setting it to 2
        // makes the next generated Id 3, the value the insert tests expect on both backends.
        if (Pg())
            Db.Exec("SELECT setval(pg_get_serial_sequence('\"Orders\"', 'Id'), 2)");
        // Written in lower case on purpose: the provider finds "Orders" by its name and reports it
        // in the database's own spelling, as the error messages show.
        Provider->SetTableName("orders");
    }

    // True on the PostgreSQL backend, where many expectations differ.
    bool Pg() const { return Db.Backend() == TBackend::Postgres; }
    // A column of one order, as text.
    std::string Value(const std::string& column, int id)
    {
        // Reads the column straight from the database, cast to text on PostgreSQL so that Scalar
        // sees its text form. A NULL, or a missing row, reads as "<null>".
        return Db
            .Scalar("SELECT \"" + column + "\"" + (Pg() ? "::text" : "")
                + " FROM \"Orders\" WHERE \"Id\" = " + std::to_string(id))
            .value_or("<null>");
    }
    // The count is read as text and parsed. value() throws if Scalar returns no value.
    int OrderCount() { return std::stoi(Db.Scalar("SELECT count(*) FROM \"Orders\"").value()); }
    // The fetched order of that key.
    TRow Order(double id) const
    {
        // A linear search of the last fetch, comparing the Id column with a number. The id is a
        // double, so keys such as 9007199254740992 can be looked up too.
        for (const auto& row : Rows) {
            if (row[Id] == TFieldValue(id))
                return row;
        }
        // A missing order is a non-fatal failure. The empty row of eight values, one per TColumn,
        // lets callers that index into it go on without reading out of range.
        ADD_FAILURE() << "no order " << id << " was fetched";
        return TRow(8);
    }
    std::string Description() const
    {
        // The driver and database name, the form in which the provider's "there is no table"
        // errors end.
        return Db.Pick("QSQLITE database ", "QPSQL database ") + Db.DatabaseName();
    }
};

// Each test runs once per backend. GetParam is already set when the fixture's constructor runs, so
// the backend can choose the database.
struct ProviderTest : testing::TestWithParam<TBackend>, TOrdersFixture {
    ProviderTest()
        : TOrdersFixture(GetParam())
    {
    }
};

// Checks the field definitions and values that a fetch produces from each backend's own column
// types.
TEST_P(ProviderTest, FetchesTheTableAsTheDatabaseSpellsIt)
{
    // The key is learned from the table on the first fetch, so before it there is none.
    EXPECT_TRUE(Provider->KeyColumns().empty());
    // Product's size 40 comes from VARCHAR(40). A SMALLINT becomes an integer field and both key
    // types become ftLargeint. No field is marked required, NOT NULL Product included.
    const TFieldDefs expected { { "Id", ftLargeint }, { "Product", ftString, 40 },
        { "Quantity", ftFloat }, { "Weight", ftFloat }, { "Ordered", ftDateTime },
        { "Paid", ftBoolean }, { "Note", ftString }, { "Count", ftInteger } };
    EXPECT_EQ(Fetch(), expected);
    // With KeyFields unset, the key is the table's primary key, column 0.
    EXPECT_EQ(Provider->KeyColumns(), std::vector<std::size_t> { Id });
    ASSERT_EQ(Rows.size(), 2u);

    const TRow tea = Order(1);
    EXPECT_EQ(tea[Product], TFieldValue("Tea"));
    EXPECT_TRUE(SameValue(tea[Quantity], 2.5));
    // PostgreSQL's real is read as the double it is, not as its shortest digits.
    EXPECT_TRUE(SameValue(tea[Weight], Pg() ? static_cast<double>(0.1f) : 0.1));
    // A boolean column reads as the number 1 or 0 on both backends.
    EXPECT_EQ(tea[Paid], TFieldValue(1));
    EXPECT_TRUE(tea[Note].IsNull());
    EXPECT_EQ(tea[Count], TFieldValue(3));
    // SQLite's dates keep milliseconds, PostgreSQL's microseconds.
    const double halfMicrosecond = 0.5e-6 / 86400;
    ASSERT_TRUE(tea[Ordered].IsNumber());
    // Dates are counted in days, so one microsecond is 1e-6/86400 of a day. PostgreSQL's extra 456
    // microseconds is about 5.28e-9 days, and the tolerance is half a microsecond either way.
    EXPECT_NEAR(tea[Ordered].Number() - At(2024, 5, 6, 7, 8, 9, 123).Number(),
        Pg() ? 456e-6 / 86400 : 0, halfMicrosecond);

    const TRow cocoa = Order(2);
    EXPECT_EQ(cocoa[Paid], TFieldValue(0));
    EXPECT_TRUE(cocoa[Weight].IsNull() && cocoa[Ordered].IsNull() && cocoa[Count].IsNull());
}

// The name closes the quote and adds a second statement. The provider must look the name up among
// the tables rather than splice it into SQL, so both a fetch and BeginApply find no such table.
TEST_P(ProviderTest, RefusesATableNameThatIsNotTheTablesOwn)
{
    const std::string name = "Orders\"; DROP TABLE \"Orders\"; --";
    Provider->SetTableName(name);
    EXPECT_EQ(ErrorOf([&] { Fetch(); }),
        "SqlProvider1: there is no table " + name + " in " + Description());
    EXPECT_EQ(ErrorOf([&] { Provider->BeginApply(); }),
        "SqlProvider1: there is no table " + name + " in " + Description());
    // A name that simply matches no table fails the same way.
    Provider->SetTableName("Customers");
    EXPECT_EQ(
        ErrorOf([&] { Fetch(); }), "SqlProvider1: there is no table Customers in " + Description());
    // Both rows are still there, so nothing in the odd name was run.
    EXPECT_EQ(OrderCount(), 2);
}

// One bad KeyFields value, with the message the provider gives for it after its name.
struct TKeyFieldsCase : TCase {
    std::string KeyFields;
    std::string Error;
};

TEST_P(ProviderTest, RefusesKeyFieldsThatAreNotItsColumns)
{
    // Each bad list is refused both by a fetch and by BeginApply. The first names a column with a
    // quote in it, the second has an empty name between two separators, and the third names Id
    // twice in different cases.
    for (const TKeyFieldsCase& bad : {
             TKeyFieldsCase { { "Injected" }, "Id;Product\" = '' OR 1=1 --",
                 "KeyFields names Product\" = '' OR 1=1 --, which is no column of table Orders" },
             TKeyFieldsCase {
                 { "Empty" }, "Id;;Product", "KeyFields has an empty name: Id;;Product" },
             TKeyFieldsCase { { "Twice" }, "Id; id", "KeyFields names Id twice" },
         }) {
        SCOPED_TRACE(bad.Name);
        Provider->SetKeyFields(bad.KeyFields);
        EXPECT_EQ(ErrorOf([&] { Fetch(); }), "SqlProvider1: " + bad.Error);
        EXPECT_EQ(ErrorOf([&] { Provider->BeginApply(); }), "SqlProvider1: " + bad.Error);
    }
    // Names are trimmed and matched without regard to case, and the key keeps the order given:
    // Product before Id, which is { 1, 0 }.
    Provider->SetKeyFields(" product ; ID ");
    Fetch();
    EXPECT_EQ(Provider->KeyColumns(), (std::vector<std::size_t> { Product, Id }));
}

// Qt's own quoting leaves a name that starts with a quote as it is; the
// provider's quotes it like any other.
TEST_P(ProviderTest, WorksWithQuotesInTheTablesOwnNames)
{
    // In quoted SQL names a doubled quote stands for one quote. The table is therefore named "Odd"
    // Name with a leading quote, and its columns are "Key and Va"lue.
    Db.Exec(R"(CREATE TABLE """Odd"" Name" ("""Key" integer PRIMARY KEY, "Va""lue" text))");
    Db.Exec(R"(INSERT INTO """Odd"" Name" VALUES (1, 'a'))");
    // The provider's names are given in lower case with their quotes as plain characters. They
    // must still match the table's own spelling.
    Provider->SetTableName("\"odd\" name");
    Provider->SetKeyFields("\"key");
    // PostgreSQL's key needs a value; SQLite's is the rowid, which makes one.
    const TFieldDefs expected {
        { .Name = "\"Key", .DataType = Pg() ? ftInteger : ftLargeint, .Required = Pg() },
        { "Va\"lue", ftString }
    };
    // The fetch reports the names as the database spells them.
    EXPECT_EQ(Fetch(), expected);
    ASSERT_EQ(Rows.size(), 1u);
    TRow changed = Rows[0];
    changed[1] = "b";
    // The modify has to quote the table and the key column correctly to reach its row.
    Modify(Rows[0], changed);
    EXPECT_EQ(Db.Scalar(R"(SELECT "Va""lue" FROM """Odd"" Name")"), "b");
}

// Stores texts that contain quotes and SQL statements, and checks that they come back unchanged.
TEST_P(ProviderTest, KeepsATextThatReadsAsSqlAText)
{
    const std::string product = "x'); DROP TABLE Orders; --";
    const std::string note = "\"; DROP TABLE \"Orders\"; --";
    // A null Id lets the database generate 3. Insert writes it back into order, so the row fetched
    // later compares equal.
    TRow order { std::nullopt, product, 1, std::nullopt, std::nullopt, 0, note, std::nullopt };
    Insert(order);
    EXPECT_EQ(OrderCount(), 3);
    // Read directly from the database, not through the provider.
    EXPECT_EQ(Value("Product", 3), product);
    EXPECT_EQ(Value("Note", 3), note);
    Fetch();
    EXPECT_EQ(Order(3), order);
}

// 9007199254740993 is 2^53+1, the first whole number that a double cannot hold exactly. Its
// negative is also refused. The fetch must fail, naming the record by its key.
TEST_P(ProviderTest, RefusesAWholeNumberBeyondWhatAFieldKeepsExactly)
{
    for (const char* id : { "9007199254740993", "-9007199254740993" }) {
        SCOPED_TRACE(id);
        Db.Exec(std::string("INSERT INTO \"Orders\" (\"Id\") VALUES (") + id + ")");
        EXPECT_EQ(ErrorOf([&] { Fetch(); }),
            std::string("SqlProvider1: table Orders, the record of Id = ") + id
                + ": Field 'Id' holds " + id
                + ", beyond the -9007199254740992 to 9007199254740992 that a field keeps exactly");
        // Removing the row lets the next value, and the fetch after the loop, start from the two
        // orders.
        Db.Exec(std::string("DELETE FROM \"Orders\" WHERE \"Id\" = ") + id);
    }
    Db.Exec("INSERT INTO \"Orders\" (\"Id\") VALUES (9007199254740992)");
    Fetch();
    // 2^53 itself is held exactly, so it is accepted.
    EXPECT_EQ(Order(9007199254740992.0)[Id], TFieldValue(9007199254740992.0));
}

TEST_P(ProviderTest, InsertReadsBackGeneratedKeysAndDefaults)
{
    // 02:30 on the last Sunday of March does not exist in the tests' time zone.
    TRow order { std::nullopt, std::nullopt, 1.5, std::nullopt, At(2024, 3, 31, 2, 30, 0, 0), 1,
        "new", std::nullopt };
    // Id, Product and Count are left empty for the database to fill.
    Insert(order);
    // Insert rewrites order with what the database generated: the next Id and Product's default
    // 'none'.
    EXPECT_EQ(order[Id], TFieldValue(3));
    EXPECT_EQ(order[Product], TFieldValue("none"));
    // The time that does not exist locally comes back as given, not moved by the time zone.
    EXPECT_EQ(order[Ordered], At(2024, 3, 31, 2, 30, 0, 0));
    // SQLite keeps the written text with its milliseconds; PostgreSQL's text form drops a zero
    // fraction.
    EXPECT_EQ(Value("Ordered", 3), Db.Pick("2024-03-31 02:30:00.000", "2024-03-31 02:30:00"));
}

// Checks that a modify rewrites the current row with what the database actually stored.
TEST_P(ProviderTest, ModifyReadsBackWhatTheDatabaseKept)
{
    Fetch();
    const TRow original = Order(1);
    TRow changed = original;
    changed[Weight] = 0.3;
    changed[Ordered] = At(2024, 10, 27, 2, 30, 0, 987);
    Modify(original, changed);
    // On PostgreSQL's real, 0.3 is kept as the nearest four-byte float. The read-back hands that
    // value on in changed.
    EXPECT_TRUE(SameValue(changed[Weight], Pg() ? static_cast<double>(0.3f) : 0.3));
    Fetch();
    EXPECT_EQ(Order(1), changed);
    // The time, again one that does not exist locally, is written the same way on both backends.
    EXPECT_EQ(Value("Ordered", 1), Db.Pick("2024-10-27 02:30:00.987", "2024-10-27 02:30:00.987"));
}

// A date column keeps no time of day, which the database would drop unseen.
TEST_P(ProviderTest, WritesADateAloneIntoADateColumn)
{
    // A table with a date column.
    Db.Exec("CREATE TABLE days (id integer PRIMARY KEY, day date)");
    Provider->SetTableName("days");
    Fetch();
    // Noon on a date column is refused before anything is written, since a time of day would be
    // lost.
    TRow noon { 1, At(2024, 2, 29, 12, 0, 0, 0) };
    EXPECT_EQ(ErrorOf([&] { Insert(noon); }),
        "SqlProvider1: Field 'day' takes a date without a time of day");
    // Midnight is a date alone, so it is written and fetched back the same.
    TRow day { 1, At(2024, 2, 29, 0, 0, 0, 0) };
    Insert(day);
    EXPECT_EQ(
        Db.Scalar(Db.Pick("SELECT day FROM days", "SELECT day::text FROM days")), "2024-02-29");
    Fetch();
    EXPECT_EQ(Rows, std::vector<TRow> { day });
}

// The row is deleted behind the provider's back. A modify that changes nothing must send no
// statement; if it did, it would find no row and report a conflict. The empty error shows that
// nothing was sent.
TEST_P(ProviderTest, SendsNothingForAModifyThatChangesNothing)
{
    Fetch();
    const TRow original = Order(1);
    Db.Exec("DELETE FROM \"Orders\" WHERE \"Id\" = 1");
    TRow same = original;
    EXPECT_EQ(ErrorOf([&] { Modify(original, same); }), "");
}

// Checks that an error in one change leaves the open apply usable for the changes before and after
// it.
TEST_P(ProviderTest, GoesOnAfterAChangeThatFails)
{
    Fetch();
    const TRow tea = Order(1);
    const TRow cocoa = Order(2);
    Provider->BeginApply();

    TRow coffee = tea;
    coffee[Product] = "Coffee";
    Provider->ApplyUpdate({ TUpdateKind::ukModify, tea, coffee }, false);

    // Product is NOT NULL, so the database refuses this change. The error names the table.
    TRow nameless = cocoa;
    nameless[Product] = std::nullopt;
    EXPECT_THAT(ErrorOf([&] {
        Provider->ApplyUpdate({ TUpdateKind::ukModify, cocoa, nameless }, false);
    }),
        HasSubstr("SqlProvider1: changing table Orders: "));
    // The original's Product is not what the database holds, so the row is not found and a
    // conflict is raised.
    TRow stale = cocoa;
    stale[Product] = "Stale";
    TRow fresh = cocoa;
    fresh[Product] = "Fresh";
    EXPECT_EQ(ErrorOf<EUpdateConflict>([&] {
        Provider->ApplyUpdate({ TUpdateKind::ukModify, stale, fresh }, false);
    }),
        "SqlProvider1: changing table Orders: Record changed by another user");

    TRow biscuits { std::nullopt, "Biscuits", 4, std::nullopt, std::nullopt, 0, std::nullopt,
        std::nullopt };
    Provider->ApplyUpdate({ TUpdateKind::ukInsert, {}, biscuits }, false);
    // Only the changes that succeeded are committed: Coffee and Biscuits, while Cocoa stays as it
    // was.
    Provider->CommitApply();

    EXPECT_EQ(Value("Product", 1), "Coffee");
    EXPECT_EQ(Value("Product", 2), "Cocoa");
    EXPECT_EQ(Value("Product", 3), "Biscuits");
    EXPECT_EQ(OrderCount(), 3);
}

// Checks that a rollback undoes a modify, a delete and an insert made in one apply.
TEST_P(ProviderTest, RollbackLeavesTheDatabaseUntouched)
{
    Fetch();
    const auto before = Rows;
    Provider->BeginApply();
    TRow coffee = Order(1);
    coffee[Product] = "Coffee";
    Provider->ApplyUpdate({ TUpdateKind::ukModify, Order(1), coffee }, false);
    Provider->ApplyUpdate({ TUpdateKind::ukDelete, Order(2), {} }, false);
    TRow biscuits { std::nullopt, "Biscuits", 4, std::nullopt, std::nullopt, 0, std::nullopt,
        std::nullopt };
    Provider->ApplyUpdate({ TUpdateKind::ukInsert, {}, biscuits }, false);
    Provider->RollbackApply();
    Fetch();
    EXPECT_EQ(Rows, before);
}

// Gives both orders Paid = true and makes Paid the only key, so a statement by key reaches both
// rows. Reaching more than one row counts as a conflict, and the statement's effect is undone.
TEST_P(ProviderTest, UndoesAChangeThatReachesSeveralRows)
{
    Db.Exec(Db.Pick("UPDATE \"Orders\" SET \"Paid\" = 1", "UPDATE \"Orders\" SET \"Paid\" = true"));
    Provider->SetKeyFields("Paid");
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    Fetch();
    TRow both = Order(1);
    both[Note] = "both?";
    EXPECT_THAT(ErrorOf<EUpdateConflict>([&] { Modify(Order(1), both); }),
        HasSubstr("Record changed by another user"));
    EXPECT_THAT(ErrorOf<EUpdateConflict>([&] { Delete(Order(1)); }),
        HasSubstr("Record changed by another user"));
    // Neither row was modified or deleted.
    EXPECT_EQ(Value("Note", 1), "<null>");
    EXPECT_EQ(Value("Note", 2), "dark");
    EXPECT_EQ(OrderCount(), 2);
}

// CurrentRow reads the row again by its key, so it sees another user's change. Once the row is
// gone it returns nullopt.
TEST_P(ProviderTest, ReadsTheCurrentRowByItsKey)
{
    Fetch();
    const TRow tea = Order(1);
    Db.Exec("UPDATE \"Orders\" SET \"Product\" = 'Green tea' WHERE \"Id\" = 1");
    auto now = Provider->CurrentRow(tea);
    ASSERT_TRUE(now.has_value());
    TRow expected = tea;
    expected[Product] = "Green tea";
    EXPECT_EQ(*now, expected);
    Db.Exec("DELETE FROM \"Orders\" WHERE \"Id\" = 1");
    EXPECT_EQ(Provider->CurrentRow(tea), std::nullopt);
}

// log has no primary key. A modify needs KeyFields, or upWhereAll to match all the original
// values. CurrentRow accepts only KeyFields.
TEST_P(ProviderTest, FindsARecordWithoutAKeyOnlyByAllItsValues)
{
    Db.Exec("CREATE TABLE log (at integer, what text)");
    Db.Exec("INSERT INTO log VALUES (1, 'a')");
    Provider->SetTableName("log");
    Fetch();
    EXPECT_TRUE(Provider->KeyColumns().empty());
    TRow changed = Rows[0];
    changed[1] = "b";
    EXPECT_EQ(ErrorOf([&] { Modify(Rows[0], changed); }),
        "SqlProvider1: table log has no key to find a record by; set KeyFields, or UpdateMode to "
        "upWhereAll");
    EXPECT_EQ(ErrorOf([&] { Provider->CurrentRow(Rows[0]); }),
        "SqlProvider1: table log has no key to find a record by; set KeyFields");
    Provider->SetUpdateMode(TUpdateMode::upWhereAll);
    Modify(Rows[0], changed);
    EXPECT_EQ(Db.Scalar("SELECT what FROM log"), "b");
}

// Two providers share one connection, and only one apply may be open on it. A provider whose own
// apply is not open cannot apply a change. Once the first apply is rolled back, the second
// provider can begin its own.
TEST_P(ProviderTest, KeepsOneApplyToAConnectionAtATime)
{
    // Created with Owner as its owner, like the fixture's own components.
    auto* other = new TSqlProvider(&Owner);
    other->SetName("SqlProvider2");
    other->SetConnection(Connection);
    other->SetTableName("Orders");
    Fetch();
    Provider->BeginApply();
    EXPECT_EQ(ErrorOf([&] { other->BeginApply(); }),
        "SqlProvider2: the connection already has an apply open");
    EXPECT_EQ(ErrorOf([&] {
        other->ApplyUpdate({ TUpdateKind::ukDelete, Order(1), {} }, false);
    }),
        "SqlProvider2: a change is applied only between BeginApply and CommitApply");
    Provider->RollbackApply();
    other->BeginApply();
    other->RollbackApply();
}

// Each backend's cases are named by ByBackend.
INSTANTIATE_TEST_SUITE_P(
    Backends, ProviderTest, testing::Values(TBackend::Sqlite, TBackend::Postgres), ByBackend());

// What another user does to the first order between its fetch and its apply.
enum class TOther { ChangesProduct, ChangesNote, Deletes };

// KeyOnly is passed to each change. Conflict is whether the apply is expected to raise
// EUpdateConflict.
struct TConflictCase : TCase {
    TUpdateMode Mode;
    bool KeyOnly;
    TOther Other;
    TUpdateKind Kind;
    bool Conflict;
};

using TConflictParam = std::tuple<TBackend, TConflictCase>;

// Combines the backend with one conflict case.
struct ConflictTest : testing::TestWithParam<TConflictParam>, TOrdersFixture {
    ConflictTest()
        : TOrdersFixture(std::get<0>(GetParam()))
    {
    }
};

// Checks when a change raises a conflict, depending on the update mode, the key-only flag and what
// the other user did.
TEST_P(ConflictTest, RaisesOnlyWhereAnotherUsersChangeIsInTheWay)
{
    const TConflictCase& c = std::get<1>(GetParam());
    Provider->SetUpdateMode(c.Mode);
    Fetch();
    const TRow original = Order(1);
    // The other user's change goes straight to the database through Db, after the fetch.
    switch (c.Other) {
    case TOther::ChangesProduct:
        Db.Exec("UPDATE \"Orders\" SET \"Product\" = 'Theirs' WHERE \"Id\" = 1");
        break;
    case TOther::ChangesNote:
        Db.Exec("UPDATE \"Orders\" SET \"Note\" = 'theirs' WHERE \"Id\" = 1");
        break;
    case TOther::Deletes:
        Db.Exec("DELETE FROM \"Orders\" WHERE \"Id\" = 1");
        break;
    }
    TRow mine = original;
    mine[Product] = "Mine";
    std::vector<TFieldValue> key;
    // The conflict's key is kept before it is rethrown, so that ErrorOf still sees the error.
    const std::string error = ErrorOf<EUpdateConflict>([&] {
        try {
            if (c.Kind == TUpdateKind::ukModify)
                Modify(original, mine, c.KeyOnly);
            else
                Delete(original, c.KeyOnly);
        } catch (const EUpdateConflict& conflict) {
            key = conflict.Key();
            throw;
        }
    });
    // The message names the operation, "changing" or "deleting from", before the table.
    EXPECT_EQ(error,
        c.Conflict ? std::string("SqlProvider1: ")
                + (c.Kind == TUpdateKind::ukModify ? "changing" : "deleting from")
                + " table Orders: Record changed by another user"
                   : "");
    // A conflict carries the key of the row it is about, here the original Id.
    EXPECT_EQ(
        key, c.Conflict ? std::vector<TFieldValue> { original[Id] } : std::vector<TFieldValue> {});

    // The other user's values stay when my change is refused, or when they deleted the row.
    const bool theirsStays = c.Conflict || c.Other == TOther::Deletes;
    // The row is gone if they deleted it, or if my delete went through.
    const bool deleted
        = c.Other == TOther::Deletes || (!c.Conflict && c.Kind == TUpdateKind::ukDelete);
    EXPECT_EQ(OrderCount(), deleted ? 1 : 2);
    if (!deleted) {
        EXPECT_EQ(Value("Product", 1),
            theirsStays ? (c.Other == TOther::ChangesProduct ? "Theirs" : "Tea") : "Mine");
        // Matched on its key alone, a change writes every column as its user saw it.
        const bool theirNote = c.Other == TOther::ChangesNote && (c.Conflict || !c.KeyOnly);
        EXPECT_EQ(Value("Note", 1), theirNote ? "theirs" : "<null>");
    }
}

// Example: with upWhereChanged, a change to Note does not affect my Product change, but with
// upWhereAll it is compared and conflicts. A key-only delete ignores every other column.
INSTANTIATE_TEST_SUITE_P(Cases, ConflictTest,
    testing::Combine(testing::Values(TBackend::Sqlite, TBackend::Postgres),
        testing::Values(TConflictCase { { "SameFieldWhereChanged" }, TUpdateMode::upWhereChanged,
                            false, TOther::ChangesProduct, TUpdateKind::ukModify, true },
            TConflictCase { { "OtherFieldWhereChanged" }, TUpdateMode::upWhereChanged, false,
                TOther::ChangesNote, TUpdateKind::ukModify, false },
            TConflictCase { { "OtherFieldWhereAll" }, TUpdateMode::upWhereAll, false,
                TOther::ChangesNote, TUpdateKind::ukModify, true },
            TConflictCase { { "SameFieldWhereKeyOnly" }, TUpdateMode::upWhereKeyOnly, false,
                TOther::ChangesProduct, TUpdateKind::ukModify, false },
            TConflictCase { { "OtherFieldWhereAllByKeyOnly" }, TUpdateMode::upWhereAll, true,
                TOther::ChangesNote, TUpdateKind::ukModify, false },
            TConflictCase { { "DeletedWhereKeyOnly" }, TUpdateMode::upWhereKeyOnly, false,
                TOther::Deletes, TUpdateKind::ukModify, true },
            TConflictCase { { "DeleteOfADeletedRow" }, TUpdateMode::upWhereChanged, false,
                TOther::Deletes, TUpdateKind::ukDelete, true },
            TConflictCase { { "DeleteOfAChangedRowWhereAll" }, TUpdateMode::upWhereAll, false,
                TOther::ChangesNote, TUpdateKind::ukDelete, true },
            TConflictCase { { "DeleteOfAChangedRowWhereChanged" }, TUpdateMode::upWhereChanged,
                false, TOther::ChangesNote, TUpdateKind::ukDelete, true },
            TConflictCase { { "DeleteOfAChangedRowWhereKeyOnly" }, TUpdateMode::upWhereKeyOnly,
                false, TOther::ChangesNote, TUpdateKind::ukDelete, false },
            TConflictCase { { "DeleteOfAChangedRowByKeyOnly" }, TUpdateMode::upWhereChanged, true,
                TOther::ChangesNote, TUpdateKind::ukDelete, false })),
    [](const testing::TestParamInfo<TConflictParam>& tested) {
        // Test names join the backend and the case, for example Sqlite_SameFieldWhereChanged.
        return BackendName(std::get<0>(tested.param)) + "_" + std::get<1>(tested.param).Name;
    });

// An update mode, and whether each change is applied by its key only.
struct TModeCase : TCase {
    TUpdateMode Mode;
    bool KeyOnly;
};

using TModeParam = std::tuple<TBackend, TModeCase>;

// Adds orders 3 and 4, whose stored forms a write could easily fail to match when comparing
// originals.
struct UnchangedOriginalsTest : testing::TestWithParam<TModeParam>, TOrdersFixture {
    UnchangedOriginalsTest()
        : TOrdersFixture(std::get<0>(GetParam()))
    {
        // SQLite may hold a time as a Julian day number or in another form of
        // text; PostgreSQL a time before day zero, to the microsecond.
        Db.Exec(Db.Pick("INSERT INTO \"Orders\" (\"Id\", \"Ordered\", \"Quantity\") VALUES "
                        "(3, 2460436.797327123, 1e-300), (4, '2024-05-06T07:08:09.1234', -0.0)",
            "INSERT INTO \"Orders\" (\"Id\", \"Ordered\", \"Weight\") VALUES "
            "(3, '1899-12-29 06:00:00.000001', 3.4e38), (4, '1950-06-15 12:00:00.000001', -0.0)"));
    }
};

// Originals compare as the database holds them, in every mode: NULL as NULL,
// floats of either width and times as exactly as they were read.
TEST_P(UnchangedOriginalsTest, GiveNoFalseConflicts)
{
    // Checks that originals, however oddly stored, compare equal to what the database holds in
    // every mode.
    const TModeCase& c = std::get<1>(GetParam());
    Provider->SetUpdateMode(c.Mode);
    Fetch();
    ASSERT_EQ(Rows.size(), 4u);
    std::vector<TRow> changed;
    // The fixture's two orders hold NULLs, a four-byte float and a sub-millisecond time. Every
    // column of each is changed, so that each original is compared.
    for (int id : { 1, 2 }) {
        SCOPED_TRACE(id);
        const TRow original = Order(id);
        // Every column changes, so that upWhereChanged compares each original too.
        TRow current { original[Id], "Changed", 9.5, 4.25, At(2025, 1, 2, 3, 4, 5, 6),
            original[Paid] == TFieldValue(1) ? 0 : 1, "n", 9 };
        // An empty error means the modify found its row.
        EXPECT_EQ(ErrorOf([&] { Modify(original, current, c.KeyOnly); }), "");
        changed.push_back(current);
    }
    // Deleting 3 and 4 by their originals compares their odd stored forms in the modes that
    // compare values.
    for (int id : { 3, 4 }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ErrorOf([&] { Delete(Order(id), c.KeyOnly); }), "");
    }
    // Only the two modified orders remain, holding exactly what was written.
    Fetch();
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(Order(1), changed[0]);
    EXPECT_EQ(Order(2), changed[1]);
}

// KeyOnly pairs upWhereAll with the key-only flag, to show that the flag overrides the mode.
INSTANTIATE_TEST_SUITE_P(Modes, UnchangedOriginalsTest,
    testing::Combine(testing::Values(TBackend::Sqlite, TBackend::Postgres),
        testing::Values(TModeCase { { "WhereAll" }, TUpdateMode::upWhereAll, false },
            TModeCase { { "WhereChanged" }, TUpdateMode::upWhereChanged, false },
            TModeCase { { "WhereKeyOnly" }, TUpdateMode::upWhereKeyOnly, false },
            TModeCase { { "KeyOnly" }, TUpdateMode::upWhereAll, true })),
    [](const testing::TestParamInfo<TModeParam>& tested) {
        return BackendName(std::get<0>(tested.param)) + "_" + std::get<1>(tested.param).Name;
    });

// Tests of behaviour found only on SQLite.
struct SqliteProviderTest : testing::Test, TOrdersFixture {
    SqliteProviderTest()
        : TOrdersFixture(TBackend::Sqlite)
    {
    }
};

// A stored value and the error it gives a fetch.
struct TStoredCase : TCase {
    std::string Stored;
    std::string Error;
};

// SQLite keeps what it is given whatever a column declares; what a field
// cannot hold as it is fails the fetch, naming the field.
TEST_F(SqliteProviderTest, RefusesStoredValuesItsFieldsCannotHold)
{
    // Each case writes, into order 2, a value that its column's declared type does not describe.
    // The fetch must fail and name both the record and the field.
    for (const TStoredCase& stored : {
             TStoredCase { { "NotUtf8" }, "\"Product\" = CAST(x'41C328' AS TEXT)",
                 "Field 'Product' holds a text that is not UTF-8: byte 0xC3 at position 2" },
             TStoredCase {
                 { "Bytes" }, "\"Note\" = x'00ff'", "Field 'Note' holds bytes, not a text" },
             TStoredCase { { "BeyondAnInteger" }, "\"Count\" = 3000000000",
                 "Field 'Count' holds 3000000000, outside the range of an integer field "
                 "(-2147483648 to 2147483647)" },
             TStoredCase { { "FractionInAnInteger" }, "\"Count\" = 1.5",
                 "Field 'Count' holds 1.5, not a whole number" },
             TStoredCase { { "YesNoOfTwo" }, "\"Paid\" = 2",
                 "Field 'Paid' holds 2, not a yes/no value (1 or 0)" },
             TStoredCase { { "TextInAFloat" }, "\"Quantity\" = 'lots'",
                 "Field 'Quantity' holds 'lots', not a number" },
             TStoredCase { { "NoTime" }, "\"Ordered\" = 'next Tuesday'",
                 "Field 'Ordered' holds 'next Tuesday', which is no date and time of the years 1 "
                 "to 9999 in a form read here (YYYY-MM-DD HH:MM:SS.SSS or a Julian day number)" },
         }) {
        SCOPED_TRACE(stored.Name);
        // Written through Db, bypassing the provider.
        Db.Exec("UPDATE \"Orders\" SET " + stored.Stored + " WHERE \"Id\" = 2");
        EXPECT_EQ(ErrorOf([&] { Fetch(); }),
            "SqlProvider1: table Orders, the record of Id = 2: " + stored.Error);
        // Order 2 is put back as an empty row, so the next case's fetch meets only its own value.
        Db.Exec("DELETE FROM \"Orders\" WHERE \"Id\" = 2");
        Db.Exec("INSERT INTO \"Orders\" (\"Id\") VALUES (2)");
    }
}

TEST_F(SqliteProviderTest, FailsAnApplyOnALockedDatabaseAfterItsTimeout)
{
    // The timeout is the wait before a locked database fails an apply.
    Connection->SetLockTimeout(100);
    Fetch();
    // A second connection that takes the write lock.
    QSqlQuery hold(Db.Other());
    ASSERT_TRUE(hold.exec("BEGIN IMMEDIATE"));
    // BeginApply itself fails while the lock is held, with a message that names the table.
    EXPECT_EQ(ErrorOf([&] { Provider->BeginApply(); }),
        "SqlProvider1: starting an apply to table Orders: another user holds a lock on the "
        "table; try again when they have saved");
    // Once the lock is released, the same provider applies a change normally.
    ASSERT_TRUE(hold.exec("COMMIT"));
    TRow coffee = Order(1);
    coffee[Product] = "Coffee";
    Modify(Order(1), coffee);
    EXPECT_EQ(Value("Product", 1), "Coffee");
}

TEST_F(SqliteProviderTest, ReadsButDoesNotWriteAFileOpenedReadOnly)
{
    // The connection opens the file read-only.
    Connection->SetConnectOptions("QSQLITE_OPEN_READONLY");
    Fetch();
    EXPECT_EQ(Rows.size(), 2u);
    // A fetch still works, but starting an apply fails with SQLite's own message.
    EXPECT_EQ(ErrorOf([&] { Provider->BeginApply(); }),
        "SqlProvider1: starting an apply to table Orders: attempt to write a readonly database");
}

// The column list of one table, placed inside its CREATE TABLE.
struct TRowidCase : TCase {
    std::string Create;
};

// A change is read back by its row's rowid, where the table has
// one and a name for it that no column takes; otherwise by RETURNING. A key
// that is the rowid finds the row; any other key finds its rowid first.
TEST_F(SqliteProviderTest, ReadsAChangeBackWhateverItsRowidIsLike)
{
    // The defaults 7, 8 and 9 take the names rowid, _rowid_ and oid. In the first such case oid is
    // still free; in the second every alias is taken, so RETURNING must be used.
    for (const TRowidCase& table : {
             TRowidCase { { "Rowid" }, "\"Id\" INTEGER PRIMARY KEY, \"Note\" TEXT DEFAULT 'none'" },
             // Neither key is another name for the rowid, which SQLite gives the row apart.
             TRowidCase { { "IntKey" }, "\"Id\" INT PRIMARY KEY, \"Note\" TEXT DEFAULT 'none'" },
             TRowidCase { { "DescendingKey" },
                 "\"Id\" INTEGER PRIMARY KEY DESC, \"Note\" TEXT DEFAULT 'none'" },
             TRowidCase { { "NoRowid" },
                 "\"Id\" INTEGER PRIMARY KEY, \"Note\" TEXT DEFAULT 'none') WITHOUT ROWID, (" },
             TRowidCase { { "ColumnsTakeItsNames" },
                 "\"Id\" INTEGER PRIMARY KEY, \"Note\" TEXT DEFAULT 'none', \"ROWID\" INTEGER "
                 "DEFAULT 7, \"_rowid_\" INTEGER DEFAULT 8" },
             TRowidCase { { "ColumnsTakeAllItsNames" },
                 "\"Id\" INTEGER PRIMARY KEY, \"Note\" TEXT DEFAULT 'none', \"rowid\" INTEGER "
                 "DEFAULT 7, \"_rowid_\" INTEGER DEFAULT 8, \"oid\" INTEGER DEFAULT 9" },
         }) {
        // The trace names the case.
        SCOPED_TRACE(table.Name);
        // A table of its own name: the provider reads a table's columns once.
        std::string create = "CREATE TABLE \"" + table.Name + "\" (" + table.Create + ")";
        // A WITHOUT ROWID case closes its own list; drop the empty one it leaves.
        if (auto at = create.find(", ()"); at != std::string::npos)
            create.erase(at, 4);
        // For NoRowid the case text closes the list and adds ", (", which leaves ", ()" at the
        // end. Removing it gives "...) WITHOUT ROWID".
        Db.Exec(create);
        // One row, so that the fetch shows the table's columns.
        Db.Exec("INSERT INTO \"" + table.Name + "\" (\"Id\") VALUES (4)");
        Provider->SetTableName(table.Name);
        Fetch();
        // One value per column, all NULL except the key 40.
        TRow kept(Rows.at(0).size());
        kept[0] = 40;
        Insert(kept);
        EXPECT_EQ(kept[0], TFieldValue(40));
        EXPECT_EQ(kept[1], TFieldValue("none"));
        // Every default is read back. Columns 2, 3 and 4 give 5 + i, that is 7, 8 and 9.
        for (std::size_t i = 2; i < kept.size(); ++i)
            EXPECT_EQ(kept[i], TFieldValue(5 + static_cast<int>(i)));
        // A modify finds its row by the rowid, unless it changes the key.
        const TRow inserted = kept;
        kept[1] = "noted";
        Modify(inserted, kept);
        EXPECT_EQ(kept[0], TFieldValue(40));
        EXPECT_EQ(kept[1], TFieldValue("noted"));
        // A modify does not touch Rows; only Fetch fills it.
        EXPECT_EQ(Rows.size(), 1u);
        const TRow noted = kept;
        kept[0] = 41;
        // Changing the key from 40 to 41 means the row must be found by its old key and read back
        // by its new one.
        Modify(noted, kept);
        EXPECT_EQ(kept[0], TFieldValue(41));
        EXPECT_EQ(kept[1], TFieldValue("noted"));
        // Order 40 no longer exists, so a modify from the inserted original finds no row.
        EXPECT_THAT(ErrorOf<EUpdateConflict>([&] { Modify(inserted, kept); }),
            HasSubstr("Record changed by another user"));
    }
}

// Tests of behaviour found only on PostgreSQL.
struct PostgresProviderTest : testing::Test, TOrdersFixture {
    PostgresProviderTest()
        : TOrdersFixture(TBackend::Postgres)
    {
    }
};

// Orders 3 to 6 give six modifies of the same shape. The probe records how many statements are
// prepared after the first and after the sixth. A single distinct count means that no further
// statement was prepared.
TEST_F(PostgresProviderTest, PreparesAChangeOfOneShapeOnce)
{
    for (int id = 3; id <= 6; ++id)
        Db.Exec("INSERT INTO \"Orders\" (\"Id\", \"Product\") VALUES (" + std::to_string(id)
            + ", 'P')");
    Db.Exec("CREATE TABLE probe (statements integer)");
    const std::string probe = "INSERT INTO probe SELECT count(*) FROM pg_prepared_statements";
    Fetch();
    Provider->BeginApply();
    for (int id = 1; id <= 6; ++id) {
        TRow changed = Order(id);
        changed[Product] = "Renamed";
        Provider->ApplyUpdate({ TUpdateKind::ukModify, Order(id), changed }, false);
        if (id == 1 || id == 6)
            Connection->ExecSQL(probe);
    }
    Provider->CommitApply();
    EXPECT_EQ(Db.Scalar("SELECT count(DISTINCT statements) FROM probe"), "1");
    EXPECT_EQ(Db.Scalar("SELECT count(*) FROM \"Orders\" WHERE \"Product\" = 'Renamed'"), "6");
}

// The trigger rewrites Note on every update. The modify's read-back must return it in coffee.
TEST_F(PostgresProviderTest, ModifyReadsBackWhatATriggerChanged)
{
    Db.Exec("CREATE FUNCTION touch() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN NEW.\"Note\" := 'touched'; RETURN NEW; END $$");
    Db.Exec("CREATE TRIGGER touching BEFORE UPDATE ON \"Orders\" FOR EACH ROW EXECUTE "
            "FUNCTION touch()");
    Fetch();
    TRow coffee = Order(1);
    coffee[Product] = "Coffee";
    Modify(Order(1), coffee);
    EXPECT_EQ(coffee[Note], TFieldValue("touched"));
}

TEST_F(PostgresProviderTest, FindsATableByItsSchemaToo)
{
    // A schema-qualified name in another case still finds "Orders".
    Provider->SetTableName(Db.Schema() + ".ORDERS");
    Fetch();
    EXPECT_EQ(Rows.size(), 2u);
}

// On PostgreSQL, "Mixed" and mixed are two tables. Each exact spelling finds its own. A spelling
// that matches both only without regard to case is refused rather than guessed.
TEST_F(PostgresProviderTest, TellsApartTablesThatDifferOnlyInCase)
{
    Db.Exec("CREATE TABLE \"Mixed\" (a integer)");
    Db.Exec("CREATE TABLE mixed (a integer, b integer)");
    Provider->SetTableName("Mixed");
    EXPECT_EQ(Fetch().size(), 1u);
    Provider->SetTableName("mixed");
    EXPECT_EQ(Fetch().size(), 2u);
    Provider->SetTableName("MIXED");
    EXPECT_EQ(ErrorOf([&] { Fetch(); }),
        "SqlProvider1: TableName MIXED matches several names that differ only in case; write "
        "it as the database spells it");
}

// Near the year 1 a date-time's last bit is some ten microseconds wide.
TEST_F(PostgresProviderTest, RefusesATimeFinerThanADateTimeKeepsThere)
{
    // At year 1 a date-time value cannot hold a time this fine, so the fetch must refuse it rather
    // than round it.
    Db.Exec("UPDATE \"Orders\" SET \"Ordered\" = '0001-01-01 00:00:00.999999' WHERE \"Id\" = 2");
    EXPECT_EQ(ErrorOf([&] { Fetch(); }),
        "SqlProvider1: table Orders, the record of Id = 2: Field 'Ordered' holds '0001-01-01 "
        "00:00:00.999999', a time finer than a "
        "date-time field keeps at that date");
}

TEST_F(PostgresProviderTest, RefusesATextWithAZeroByte)
{
    Fetch();
    TRow changed = Order(1);
    // A text of three bytes with a zero in the middle. It is refused before it reaches the
    // database.
    changed[Note] = std::string("a\0b", 3);
    EXPECT_EQ(ErrorOf([&] { Modify(Order(1), changed); }),
        "SqlProvider1: Field 'Note' is given a text with a zero byte, which PostgreSQL cannot "
        "store");
}

} // namespace
