// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Two users of one table, each through a table, a provider and a connection
// of their own: whatever each does, nothing the other saved is lost without a
// word, and no lock is held while a person decides about a conflict.

#include "../CaseName.h"
#include "ProvidedTable.h"
#include "ScratchDatabase.h"

#include "db/Field.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace {

struct TUser {
    TUser(TScratchDatabase& db, TUpdateMode mode)
    {
        db.Configure(*Provided.Connection);
        Provided.Provider->SetUpdateMode(mode);
        Table->Open();
    }

    // Makes order 1 the current record.
    void GoToFirstOrder()
    {
        Table->First();
        ASSERT_EQ(Table->FieldByName("id").AsInteger(), 1);
    }

    void SetQuantity(double quantity)
    {
        Table->Edit();
        Table->FieldByName("quantity").SetAsFloat(quantity);
        Table->Post();
    }

    TProvidedTable Provided { "orders" };
    TClientDataSet* Table { Provided.Table };
};

struct TTwoUsers {
    explicit TTwoUsers(TBackend backend)
        : Db(backend)
    {
        Db.Exec("CREATE TABLE orders (id integer PRIMARY KEY, product varchar(40), quantity real)");
        Db.Exec("INSERT INTO orders VALUES (1, 'Tea', 10), (2, 'Coffee', 20)");
    }

    // Order 1 as "product quantity", or none when it is gone.
    std::optional<std::string> FirstOrder()
    {
        return Db.Scalar("SELECT product || ' ' || CAST(quantity AS integer) FROM orders WHERE id "
                         "= 1");
    }

    TScratchDatabase Db;
};

enum class TAct { SetQuantity, SetProduct, Delete };

struct TTwoUsersCase : TCase {
    TAct Theirs;
    TAct Mine;
    TUpdateMode Mode;
    bool Conflict;
    // Order 1 in the database afterwards; empty when it is gone.
    std::string Stored;
};

using TTwoUsersParam = std::tuple<TBackend, TTwoUsersCase>;

class TwoUsersTest : public testing::TestWithParam<TTwoUsersParam> { };

// They save first; mine meets their change, and my handler skips it.
TEST_P(TwoUsersTest, MineConflictsOnlyWhereTheirsIsInTheWay)
{
    const auto& [backend, c] = GetParam();
    TTwoUsers db(backend);
    TUser theirs(db.Db, c.Mode);
    TUser mine(db.Db, c.Mode);

    theirs.GoToFirstOrder();
    switch (c.Theirs) {
    case TAct::SetQuantity:
        theirs.SetQuantity(30);
        break;
    case TAct::SetProduct:
        theirs.Table->Edit();
        theirs.Table->FieldByName("product").SetAsString("Chai");
        theirs.Table->Post();
        break;
    case TAct::Delete:
        theirs.Table->Delete();
        break;
    }
    ASSERT_EQ(theirs.Table->ApplyUpdates(0), 0);

    mine.GoToFirstOrder();
    if (c.Mine == TAct::Delete)
        mine.Table->Delete();
    else
        mine.SetQuantity(25);
    int asked = 0;
    mine.Table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError& error, TUpdateKind, TReconcileAction& action) {
              ++asked;
              EXPECT_TRUE(error.IsConflict());
              EXPECT_TRUE(error.CurValuesKnown());
              EXPECT_EQ(error.CurValues().has_value(), c.Theirs != TAct::Delete)
                  << "the handler can tell a changed record from a deleted one";
              action = TReconcileAction::raSkip;
          };
    EXPECT_EQ(mine.Table->ApplyUpdates(-1), c.Conflict ? 1 : 0);

    EXPECT_EQ(asked, c.Conflict ? 1 : 0);
    EXPECT_EQ(mine.Table->ChangeCount(), c.Conflict ? 1 : 0) << "a skipped change stays pending";
    EXPECT_EQ(db.FirstOrder().value_or(""), c.Stored);
}

constexpr auto All = TUpdateMode::upWhereAll;
constexpr auto Changed = TUpdateMode::upWhereChanged;
constexpr auto KeyOnly = TUpdateMode::upWhereKeyOnly;

INSTANTIATE_TEST_SUITE_P(Cases, TwoUsersTest,
    testing::Combine(testing::Values(TBackend::Sqlite, TBackend::Postgres),
        testing::Values(TTwoUsersCase { { "DeleteOverAnEditWhereAll" }, TAct::SetQuantity,
                            TAct::Delete, All, true, "Tea 30" },
            TTwoUsersCase { { "DeleteOverAnEditWhereChanged" }, TAct::SetQuantity, TAct::Delete,
                Changed, true, "Tea 30" },
            // Matching the key alone is asking to overwrite.
            TTwoUsersCase { { "DeleteOverAnEditWhereKeyOnly" }, TAct::SetQuantity, TAct::Delete,
                KeyOnly, false, "" },
            TTwoUsersCase {
                { "EditOverADeleteWhereAll" }, TAct::Delete, TAct::SetQuantity, All, true, "" },
            TTwoUsersCase { { "EditOverADeleteWhereChanged" }, TAct::Delete, TAct::SetQuantity,
                Changed, true, "" },
            TTwoUsersCase { { "EditOverADeleteWhereKeyOnly" }, TAct::Delete, TAct::SetQuantity,
                KeyOnly, true, "" },
            TTwoUsersCase { { "BothEditOneFieldWhereAll" }, TAct::SetQuantity, TAct::SetQuantity,
                All, true, "Tea 30" },
            TTwoUsersCase { { "BothEditOneFieldWhereChanged" }, TAct::SetQuantity,
                TAct::SetQuantity, Changed, true, "Tea 30" },
            TTwoUsersCase { { "BothEditOneFieldWhereKeyOnly" }, TAct::SetQuantity,
                TAct::SetQuantity, KeyOnly, false, "Tea 25" },
            TTwoUsersCase { { "EditsOfDifferentFieldsWhereAll" }, TAct::SetProduct,
                TAct::SetQuantity, All, true, "Chai 10" },
            TTwoUsersCase { { "EditsOfDifferentFieldsWhereChanged" }, TAct::SetProduct,
                TAct::SetQuantity, Changed, false, "Chai 25" },
            TTwoUsersCase { { "EditsOfDifferentFieldsWhereKeyOnly" }, TAct::SetProduct,
                TAct::SetQuantity, KeyOnly, false, "Chai 25" })),
    [](const testing::TestParamInfo<TTwoUsersParam>& tested) {
        return BackendName(std::get<0>(tested.param)) + "_" + std::get<1>(tested.param).Name;
    });

class DecidingTest : public testing::TestWithParam<TBackend> { };

// While my conflict box would be open, another client writes the order my
// save just changed, at once: my transaction has ended. Keeping mine then
// writes every field as I see it, and my table shows what the database holds.
TEST_P(DecidingTest, HoldsNoLockWhileTheHandlerRunsAndKeepingMineWritesWhatIsSeen)
{
    TTwoUsers db(GetParam());
    if (GetParam() == TBackend::Postgres)
        db.Db.Exec("SET lock_timeout = '2s'");
    TUser mine(db.Db, TUpdateMode::upWhereChanged);
    mine.GoToFirstOrder();
    mine.SetQuantity(25);
    mine.Table->Next();
    mine.SetQuantity(21);
    db.Db.Exec("UPDATE orders SET product = 'Chai', quantity = 30 WHERE id = 1");

    int asked = 0;
    mine.Table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError&, TUpdateKind, TReconcileAction& action) {
              ++asked;
              db.Db.Exec("UPDATE orders SET quantity = 22 WHERE id = 2");
              action = TReconcileAction::raMerge;
          };
    EXPECT_EQ(mine.Table->ApplyUpdates(-1), 0);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(db.FirstOrder(), "Tea 25") << "every field as my window showed it";
    EXPECT_EQ(db.Db.Scalar("SELECT quantity FROM orders WHERE id = 2"), "22");
    mine.GoToFirstOrder();
    EXPECT_EQ(mine.Table->FieldByName("product").AsString(), "Tea");
    EXPECT_EQ(mine.Table->ChangeCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DecidingTest,
    testing::Values(TBackend::Sqlite, TBackend::Postgres),
    [](const testing::TestParamInfo<TBackend>& tested) { return BackendName(tested.param); });

} // namespace
