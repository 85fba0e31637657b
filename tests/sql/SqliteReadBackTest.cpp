// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// On SQLite a change is read back only where the row may hold other than
// what it was sent; wherever it is not, the record must still show what the
// database holds.

#include "../CaseName.h"
#include "../FieldValues.h"
#include "SqlFixture.h"

#include "rtl/DateTime.h"
#include "sql/ColumnKinds.h"
#include "sql/SqliteStorage.h"

#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Whether SQLite, given bound in a column of that declared type, hands back
// the same kind of value with the same bits.
bool SqliteKeeps(TScratchDatabase& db, const std::string& declared, const TSqlParam& bound)
{
    db.Exec("DROP TABLE IF EXISTS kept");
    db.Exec("CREATE TABLE kept (value " + declared + ")");
    QSqlQuery query(db.Other());
    query.prepare("INSERT INTO kept VALUES (?)");
    switch (bound.Kind) {
    case TSqlParam::TKind::Integer:
        query.addBindValue(QVariant::fromValue<qlonglong>(bound.Integer));
        break;
    case TSqlParam::TKind::Real:
        query.addBindValue(bound.Real);
        break;
    case TSqlParam::TKind::Text:
        query.addBindValue(QString::fromStdString(bound.Text));
        break;
    case TSqlParam::TKind::Blob:
        query.addBindValue(QByteArray::fromStdString(bound.Text));
        break;
    case TSqlParam::TKind::Null:
        query.addBindValue(QVariant());
        break;
    }
    EXPECT_TRUE(query.exec());
    EXPECT_TRUE(query.exec("SELECT typeof(value), value FROM kept") && query.next());
    const QString type = query.value(0).toString();
    const QVariant value = query.value(1);
    switch (bound.Kind) {
    case TSqlParam::TKind::Integer:
        return type == "integer" && value.toLongLong() == bound.Integer;
    case TSqlParam::TKind::Real:
        return type == "real"
            && std::bit_cast<std::uint64_t>(value.toDouble())
            == std::bit_cast<std::uint64_t>(bound.Real);
    case TSqlParam::TKind::Text:
        return type == "text" && value.toString().toStdString() == bound.Text;
    case TSqlParam::TKind::Blob:
        return type == "blob" && value.toByteArray().toStdString() == bound.Text;
    case TSqlParam::TKind::Null:
        break;
    }
    return false;
}

TSqlParam Integer(std::int64_t value)
{
    return { TSqlParam::TKind::Integer, value, 0, {} };
}

TSqlParam Real(double value)
{
    return { TSqlParam::TKind::Real, 0, value, {} };
}

TSqlParam Text(std::string value)
{
    return { TSqlParam::TKind::Text, 0, 0, std::move(value) };
}

} // namespace

// What the rules call stored as bound, SQLite stores so, for every declared
// type a field kind takes and for values near each conversion.
TEST(SqliteStorageTest, CallsStoredAsBoundOnlyWhatSqliteKeeps)
{
    TScratchDatabase db(TBackend::Sqlite);
    std::vector<std::string> types { "NUMERIC", "BLOB", "", "VARCHAR(20)" };
    for (const TColumnKind& kind : ColumnKinds()) {
        if (FindColumnKind(TSqlDialect::SQLite, kind.TypeName) == &kind)
            types.emplace_back(kind.TypeName);
    }
    const TSqlParam values[] = { Integer(12), Integer(0), Integer(-7), Real(2.5), Real(3.0),
        Real(-0.0), Real(0.0), Real(1e20), Real(std::numeric_limits<double>::quiet_NaN()),
        Real(std::numeric_limits<double>::infinity()), Text("12"), Text(" 12 "), Text("1e5"),
        Text("-.5e-3"), Text("+3."), Text(""), Text("inf"), Text("NaN"), Text("0x10"),
        Text("2024-05-06"), Text("2024-05-06 07:08:09.123"), Text("Tea"),
        { TSqlParam::TKind::Null, 0, 0, {} } };
    for (const std::string& type : types) {
        for (const TSqlParam& value : values) {
            if (!SqliteStoresAsBound(SqliteAffinity(type), value))
                continue;
            EXPECT_TRUE(SqliteKeeps(db, type, value))
                << "type '" << type << "', value " << static_cast<int>(value.Kind) << " "
                << value.Integer << " " << value.Real << " '" << value.Text << "'";
        }
    }
    // The benchmark's and most tables' columns keep their values as they are.
    EXPECT_TRUE(SqliteStoresAsBound(SqliteAffinity("TIMESTAMP"), Text("2024-05-06 07:08:09.123")));
    EXPECT_TRUE(SqliteStoresAsBound(SqliteAffinity("REAL"), Real(2.5)));
    EXPECT_TRUE(SqliteStoresAsBound(SqliteAffinity("INTEGER"), Integer(12)));
    EXPECT_TRUE(SqliteStoresAsBound(SqliteAffinity("VARCHAR(20)"), Text("12")));
}

namespace {

enum TItem : std::size_t { Id, Code, Parent, Price, Made, Note };

const std::string Items = "CREATE TABLE Items (Id INTEGER PRIMARY KEY, Code VARCHAR(20) UNIQUE, "
                          "Parent VARCHAR(20), Price REAL, Made TIMESTAMP, "
                          "Note TEXT NOT NULL ON CONFLICT REPLACE DEFAULT 'none')";

double Noon()
{
    return ComposeDateTime(EncodeDate(2024, 5, 6), EncodeTime(12, 0, 0, 0));
}

struct TReadBackCase : TCase {
    TUpdateKind Kind;
    TItem Column;
    TFieldValue Value;
    // Replaces the table, when given.
    std::string Create {};
    // Run on the provider's own connection before the apply, where a
    // temporary trigger lives.
    std::string Own {};
};

// The table with one item, fetched.
struct TItemsFixture : TSqlFixture {
    explicit TItemsFixture(const std::string& create = Items)
        : TSqlFixture(TBackend::Sqlite)
    {
        Db.Exec(create);
        Db.Exec("INSERT INTO Items VALUES (1, 'a', 'a', 1.5, '2024-05-06 07:08:09.123', 'old')");
        Provider->SetTableName("Items");
        Fetch();
    }
};

struct ReadBackTest : testing::TestWithParam<TReadBackCase>, TItemsFixture {
    ReadBackTest()
        : TItemsFixture(GetParam().Create.empty() ? Items : GetParam().Create)
    {
    }
};

struct SqliteSentTest : testing::Test, TItemsFixture { };

} // namespace

TEST_P(ReadBackTest, LeavesTheRecordAsTheDatabaseHoldsIt)
{
    const TReadBackCase& c = GetParam();
    if (!c.Own.empty())
        Connection->ExecSQL(c.Own);
    TRow record;
    if (c.Kind == TUpdateKind::ukInsert) {
        record = { 2, "b", "a", 2.5, Noon(), "new" };
        record[c.Column] = c.Value;
        Insert(record);
    } else {
        record = Rows.at(0);
        record[c.Column] = c.Value;
        Modify(Rows.at(0), record);
    }
    Fetch();
    const auto row = std::ranges::find_if(Rows, [&](const TRow& r) { return r[Id] == record[Id]; });
    ASSERT_NE(row, Rows.end());
    for (std::size_t i = 0; i < record.size(); ++i)
        EXPECT_TRUE(SameValue(record[i], (*row)[i]))
            << "column " << i << ": the record holds " << Show(record[i]) << ", the database "
            << Show((*row)[i]);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
// Four tenths of a millisecond, which a date-time of SQLite's text drops.
const double Finer = 0.4 / 86'400'000.0;

INSTANTIATE_TEST_SUITE_P(Cases, ReadBackTest,
    testing::Values(
        // Sent as they are.
        TReadBackCase { { "InsertOfEveryColumn" }, TUpdateKind::ukInsert, Note, "new" },
        TReadBackCase { { "ModifyOfOneColumn" }, TUpdateKind::ukModify, Price, 4.5 },
        // Made by the database.
        TReadBackCase { { "InsertWithoutAKey" }, TUpdateKind::ukInsert, Id, std::nullopt },
        TReadBackCase { { "InsertWithADefault" }, TUpdateKind::ukInsert, Note, std::nullopt },
        TReadBackCase { { "ModifyToADefault" }, TUpdateKind::ukModify, Note, std::nullopt },
        // Stored otherwise than sent.
        TReadBackCase { { "InsertOfNegativeZero" }, TUpdateKind::ukInsert, Price, -0.0 },
        TReadBackCase { { "ModifyToNegativeZero" }, TUpdateKind::ukModify, Price, -0.0 },
        TReadBackCase { { "KeyOfNegativeZero" }, TUpdateKind::ukInsert, Id, -0.0 },
        TReadBackCase { { "InsertOfNaN" }, TUpdateKind::ukInsert, Price, NaN },
        TReadBackCase { { "ModifyToNaN" }, TUpdateKind::ukModify, Price, NaN },
        TReadBackCase {
            { "InsertFinerThanAMillisecond" }, TUpdateKind::ukInsert, Made, Noon() + Finer },
        TReadBackCase {
            { "ModifyFinerThanAMillisecond" }, TUpdateKind::ukModify, Made, Noon() + Finer },
        // Changed afterwards by the schema.
        TReadBackCase { { "InsertUnderATrigger" }, TUpdateKind::ukInsert, Note, "new", {},
            "CREATE TEMP TRIGGER touch AFTER INSERT ON items BEGIN UPDATE Items SET Note = "
            "'touched' WHERE Id = new.Id; END" },
        TReadBackCase { { "ModifyUnderATrigger" }, TUpdateKind::ukModify, Price, 4.5, {},
            "CREATE TEMP TRIGGER touch AFTER UPDATE ON ITEMS BEGIN UPDATE Items SET Note = "
            "'touched' WHERE Id = new.Id; END" },
        TReadBackCase { { "ModifyUnderAStoredTrigger" }, TUpdateKind::ukModify, Price, 4.5, {},
            "CREATE TRIGGER touch AFTER UPDATE OF Price ON items BEGIN UPDATE Items SET Note = "
            "'touched' WHERE Id = new.Id; END" },
        TReadBackCase { { "ModifyCascadingToItsOwnRow" }, TUpdateKind::ukModify, Code, "c",
            "CREATE TABLE Items (Id INTEGER PRIMARY KEY, Code VARCHAR(20) UNIQUE, Parent "
            "VARCHAR(20) REFERENCES Items (Code) ON UPDATE CASCADE, Price REAL, Made TIMESTAMP, "
            "Note TEXT)",
            "PRAGMA foreign_keys = ON" }),
    CaseName());

// Where the row holds what it was sent, the record keeps its values: another
// user's change to a column the modify does not set shows only at a refresh.
TEST_F(SqliteSentTest, IsNotReadBack)
{
    Db.Exec("UPDATE Items SET Note = 'theirs'");
    TRow record = Rows.at(0);
    record[Price] = 4.5;
    Modify(Rows.at(0), record);
    EXPECT_EQ(record[Note], TFieldValue("old"));
    EXPECT_EQ(record[Price], TFieldValue(4.5));
    EXPECT_EQ(Db.Scalar("SELECT Price || ' ' || Note FROM Items"), "4.5 theirs");
}

// A value equal to the one fetched is not sent, yet may differ in its bits.
TEST_F(SqliteSentTest, ReadsBackAnUnsentValueOfOtherBits)
{
    Db.Exec("UPDATE Items SET Price = 0");
    Fetch();
    TRow record = Rows.at(0);
    record[Price] = -0.0;
    record[Note] = "new";
    Modify(Rows.at(0), record);
    EXPECT_TRUE(SameValue(record[Price], 0.0)) << Show(record[Price]);
}
