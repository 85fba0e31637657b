// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Reading records other than the current one, as a grid paints its rows.

#include "../ErrorOf.h"
#include "../dbclient/TestTable.h"

#include "db/DataLink.h"
#include "db/NumericField.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts every call a link gets: reading another row must send none.
class TCountingLink : public TDataLink {
public:
    // Reset to 0 by the fixture once the link is attached, so any nonzero count seen in a test
    // comes from what the test itself did.
    int Calls { 0 };

protected:
    // Each override adds one to Calls and does nothing else, so a call to any of these shows in
    // the one total.
    void ActiveChanged() override { ++Calls; }
    void EditingChanged() override { ++Calls; }
    void RecordChanged(TField*) override { ++Calls; }
    void DataSetChanged() override { ++Calls; }
    void DataSetScrolled(int) override { ++Calls; }
    void LayoutChanged() override { ++Calls; }
    void UpdateData() override { ++Calls; }
    void CheckBrowseMode() override { ++Calls; }
};

// The base table's rows hold 1.1 and 2.2 in Numberic, as the first test's expected list shows;
// appending Date1 45000.25 and Numberic 3.3 makes a third row.
struct TThreeRecords : TTwoRecordTable {
    TThreeRecords()
    {
        Table->AppendRecord({ 45000.25, 3.3 });
        // Row 0 becomes the current record, which is RecNo 1 in the tests.
        Table->First();
        Link.SetDataSource(Source);
        // Attaching the link may itself notify it, so the count starts from zero only after
        // SetDataSource.
        Link.Calls = 0;
    }

    // Numberic is read for each shown row in order, with -1 standing for a null value.
    std::vector<double> ShownNumbers()
    {
        std::vector<double> numbers;
        for (int row = 0; row < Table->ShownRecordCount(); ++row) {
            // The scope lives for one loop pass, so the current record is given back before the
            // next row is read.
            TRecordScope scope(*Table, row);
            numbers.push_back(Numberic().IsNull() ? -1 : Numberic().AsFloat());
        }
        return numbers;
    }

    TCountingLink Link;
};

TEST(RecordScopeTest, ReadsEachRowWithoutMovingOrTellingTheLinks)
{
    TThreeRecords table;
    EXPECT_EQ(table.ShownNumbers(), (std::vector { 1.1, 2.2, 3.3 }));
    // RecNo counts from 1 while scope rows count from 0, so the record reading 1.1 is RecNo 1.
    EXPECT_EQ(table.Table->RecNo(), 1);
    EXPECT_EQ(table.Numberic().AsFloat(), 1.1);
    EXPECT_EQ(table.Link.Calls, 0);
}

TEST(RecordScopeTest, TextOfAnotherRowGoesThroughTheFieldsOwnText)
{
    TThreeRecords table;
    // The cast throws std::bad_cast if Numberic is not a float field; DisplayFormat is set on that
    // concrete type.
    auto& number = dynamic_cast<TFloatField&>(table.Numberic());
    number.SetDisplayFormat("0.000");
    std::vector<double> dates;
    // The handler records the date of the row it is given, which shows that DisplayText of a
    // scoped row runs the field's own OnGetText with that row's value.
    table.Date1().SetOnGetText([&](const TField* sender, std::string& text, bool) {
        dates.push_back(sender->AsDateTime());
        text = "seen";
    });
    // Row 2 counts from 0, so this is the appended record with 45000.25 and 3.3.
    TRecordScope scope(*table.Table, 2);
    EXPECT_EQ(number.DisplayText(), "3.300");
    EXPECT_EQ(table.Date1().DisplayText(), "seen");
    EXPECT_EQ(dates, (std::vector { 45000.25 }));
}

TEST(RecordScopeTest, TheCurrentRowShowsTheEditBuffer)
{
    TThreeRecords table;
    // Next makes row 1 current, so only that row's value comes from the edit buffer; rows 0 and 2
    // still show what is stored.
    table.Table->Next();
    table.Table->Edit();
    table.Numberic().SetAsFloat(9.9);
    EXPECT_EQ(table.ShownNumbers(), (std::vector { 1.1, 9.9, 3.3 }));
}

TEST(RecordScopeTest, ANewRecordTakesItsRowAndTheRestMoveDown)
{
    TThreeRecords table;
    table.Table->Next();
    table.Table->Insert();
    table.Numberic().SetAsFloat(7.7);
    // While inserting, the new record takes row 1 and counts as shown, so three stored rows show
    // as 4, and RecNo stays 2.
    EXPECT_EQ(table.Table->ShownRecordCount(), 4);
    EXPECT_EQ(table.Table->RecNo(), 2);
    EXPECT_EQ(table.ShownNumbers(), (std::vector { 1.1, 7.7, 2.2, 3.3 }));
    // Cancel drops the new record, and rows 1 and 2 move back up.
    table.Table->Cancel();
    EXPECT_EQ(table.ShownNumbers(), (std::vector { 1.1, 2.2, 3.3 }));
}

TEST(RecordScopeTest, ScopesNestAndGiveTheCurrentRecordBack)
{
    TThreeRecords table;
    {
        TRecordScope outer(*table.Table, 2);
        {
            TRecordScope inner(*table.Table, 1);
            // The inner scope reads row 1, and leaving it gives back row 2 of the outer scope, not
            // the current record.
            EXPECT_EQ(table.Numberic().AsFloat(), 2.2);
        }
        EXPECT_EQ(table.Numberic().AsFloat(), 3.3);
    }
    EXPECT_EQ(table.Numberic().AsFloat(), 1.1);
}

TEST(RecordScopeTest, RefusesRowsTheTableDoesNotShow)
{
    TThreeRecords table;
    // With 3 shown rows, valid rows are 0 to 2; the message counts from 1, so -1 and 3 read as
    // records 0 and 4.
    for (int row : { -1, 3 }) {
        auto error = ErrorOf<EDatabaseError>([&] { TRecordScope scope(*table.Table, row); });
        EXPECT_EQ(error,
            "ClientDataSet1: There is no record " + std::to_string(row + 1)
                + " to read: the dataset shows 3");
    }
    // Once closed, even row 0 is refused, with the closed-dataset message instead of the row
    // check.
    table.Table->Close();
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { TRecordScope scope(*table.Table, 0); }),
        "ClientDataSet1: Cannot perform this operation on a closed dataset");
}

TEST(RecordScopeTest, WritesOnlyTheCurrentRecord)
{
    TThreeRecords table;
    table.Table->Edit();
    {
        // The table is in Edit state, yet while row 1 is read a write to the field is refused.
        TRecordScope other(*table.Table, 1);
        EXPECT_EQ(ErrorOf<EDatabaseError>([&] { table.Numberic().SetAsFloat(5.5); }),
            "ClientDataSet1: Field 'Numberic' can be written in the current record only, not "
            "while another is read");
    }
    {
        // A scope on row 0 reads the current record itself, so writing is allowed and goes into
        // the edit buffer.
        TRecordScope current(*table.Table, 0);
        table.Numberic().SetAsFloat(5.5);
    }
    table.Table->Post();
    EXPECT_EQ(table.ShownNumbers(), (std::vector { 5.5, 2.2, 3.3 }));
}

} // namespace
