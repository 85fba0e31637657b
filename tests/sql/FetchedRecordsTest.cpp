// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// What a fetch makes of the rows: values no field can hold name their
// record, a text longer than its column's length is kept, and the records
// keep their order.

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"

#include <gtest/gtest.h>

namespace {

struct THostileCase : TCase {
    TBackend Backend;
    std::string Create;
    std::string Insert;
    std::string Error;
};

struct HostileRowTest : testing::TestWithParam<THostileCase> {
    TScratchDatabase Db { GetParam().Backend };
    TProvidedTable Goods { "goods" };
};

// The rows around it are fine; the message names the table, the column and
// the record's key.
TEST_P(HostileRowTest, IsRefusedNamingItsRecord)
{
    Db.Exec(GetParam().Create);
    Db.Exec(GetParam().Insert);
    Db.Configure(*Goods.Connection);
    EXPECT_EQ(ErrorOf([&] { Goods.Table->Open(); }), GetParam().Error);
    EXPECT_FALSE(Goods.Table->Active());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileRowTest,
    testing::Values(
        THostileCase { { "TextInANumericColumn" }, TBackend::Sqlite,
            "CREATE TABLE goods (id INTEGER PRIMARY KEY, price NUMERIC)",
            "INSERT INTO goods VALUES (1, 2.5), (7, 'abc'), (9, 3)",
            "Provider: table goods, the record of id = 7: Field 'price' holds 'abc', not a "
            "number" },
        THostileCase { { "BlobInAFloatColumn" }, TBackend::Sqlite,
            "CREATE TABLE goods (shop TEXT, code INTEGER, weight REAL, PRIMARY KEY (shop, code))",
            "INSERT INTO goods VALUES ('north', 1, 1.5), ('north', 2, x'00ff')",
            "Provider: table goods, the record of shop = 'north', code = 2: Field 'weight' holds "
            "bytes, not a number" },
        THostileCase { { "NumberInABlobColumn" }, TBackend::Sqlite,
            "CREATE TABLE goods (id INTEGER PRIMARY KEY, picture BLOB)",
            "INSERT INTO goods VALUES (4, 12)",
            "Provider: table goods, the record of id = 4: Field 'picture' holds 12, not binary "
            "data" },
        THostileCase { { "TextAmongNumbersUntyped" }, TBackend::Sqlite,
            "CREATE TABLE goods (id INTEGER PRIMARY KEY, anything)",
            "INSERT INTO goods VALUES (1, 'text'), (2, 5)",
            "Provider: table goods, the record of id = 2: Field 'anything' holds 5, not a text" },
        THostileCase { { "PostgresTooManyDigitsForAFloat" }, TBackend::Postgres,
            "CREATE TABLE goods (id integer PRIMARY KEY, price numeric)",
            "INSERT INTO goods VALUES (1, 0.1), (3, 1234567890.123456789)",
            "Provider: table goods, the record of id = 3: Field 'price' holds "
            "1234567890.123456789, more digits than a float field keeps (15 significant "
            "digits)" }),
    CaseName());

// An insert into a decimal column of declared digits would be rounded by
// PostgreSQL; it is refused instead, on both databases alike.
TEST(DecimalDigitsPostgresAndSqliteTest, RefusesANumberItsColumnWouldRound)
{
    for (TBackend backend : { TBackend::Sqlite, TBackend::Postgres }) {
        SCOPED_TRACE(BackendName(backend));
        TScratchDatabase db(backend);
        db.Exec("CREATE TABLE goods (id integer PRIMARY KEY, price decimal(6,2))");
        TProvidedTable goods("goods");
        db.Configure(*goods.Connection);
        goods.Table->Open();
        for (double price : { 1.005, 10000.5 }) {
            goods.Table->Append();
            goods.Table->FieldByName("id").SetAsInteger(1);
            goods.Table->FieldByName("price").SetAsFloat(price);
            goods.Table->Post();
            EXPECT_NE(ErrorOf([&] { goods.Table->ApplyUpdates(0); }).find("cannot hold exactly"),
                std::string::npos);
            goods.Table->CancelUpdates();
        }
        goods.Table->Append();
        goods.Table->FieldByName("id").SetAsInteger(1);
        goods.Table->FieldByName("price").SetAsFloat(9999.99);
        goods.Table->Post();
        EXPECT_EQ(goods.Table->ApplyUpdates(0), 0);
        EXPECT_EQ(db.Scalar("SELECT price FROM goods"), "9999.99");
    }
}

// The column's length limits what is typed; a longer text already stored
// (SQLite keeps whatever it is given, its declaration being only a name;
// PostgreSQL enforces it) opens, shows and saves with the rest of its record.
TEST(LongStoredTextTest, IsReadAsItIsAndSavedBack)
{
    const std::string product(10000, 'p');
    TScratchDatabase db(TBackend::Sqlite);
    db.Exec("CREATE TABLE goods (id integer PRIMARY KEY, product VARCHAR(40), price float)");
    db.Exec("INSERT INTO goods VALUES (1, '" + product + "', 1)");
    TProvidedTable goods("goods");
    db.Configure(*goods.Connection);
    goods.Table->Open();
    TField& shown = goods.Table->FieldByName("product");
    EXPECT_EQ(shown.AsString(), product);
    goods.Table->Edit();
    goods.Table->FieldByName("price").SetAsFloat(2.5);
    goods.Table->Post();
    EXPECT_EQ(goods.Table->ApplyUpdates(0), 0);
    EXPECT_EQ(db.Scalar("SELECT price FROM goods"), "2.5");
    EXPECT_EQ(db.Scalar("SELECT product FROM goods"), product);
    goods.Table->Edit();
    EXPECT_EQ(ErrorOf([&] { shown.SetAsString(product + "q"); }),
        "Field 'product' takes at most 40 characters; 'pppppppppppppppppppp\u2026' has 10001");
}

// Another user's update moves a row in PostgreSQL's heap; the records keep
// their order all the same.
TEST(PostgresFetchOrderTest, KeepsTheOrderAfterAnotherUsersUpdateAndARefresh)
{
    TScratchDatabase db(TBackend::Postgres);
    db.Exec("CREATE TABLE orders (id integer PRIMARY KEY, product text)");
    db.Exec("INSERT INTO orders VALUES (1, 'tea'), (2, 'coffee'), (3, 'cocoa')");
    TProvidedTable orders("orders");
    db.Configure(*orders.Connection);
    orders.Table->Open();
    db.Exec("UPDATE orders SET product = 'green tea' WHERE id = 1");
    orders.Table->Refresh();
    std::vector<std::string> seen;
    for (orders.Table->First(); !orders.Table->Eof(); orders.Table->Next())
        seen.push_back(orders.Table->FieldByName("id").AsString() + " "
            + orders.Table->FieldByName("product").AsString());
    EXPECT_EQ(seen, (std::vector<std::string> { "1 green tea", "2 coffee", "3 cocoa" }));
}

} // namespace
