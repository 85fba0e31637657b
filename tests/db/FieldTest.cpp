// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Field values, conversions and texts over the program's two-column table.

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "../dbclient/TestTable.h"

#include "db/DateTimeField.h"
#include "db/NumericField.h"
#include "rtl/Exception.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The table in edit state on one record, so that fields can be written.
struct TEditedTable : TTestTable {
    TEditedTable()
    {
        Table->AppendRecord({ 41807.5, 2.2 });
        Table->Edit();
    }
};

struct TIntegerCase : TCase {
    TFieldValue Value;
    int Expected;
    const char* Error;
};

class FieldAsIntegerTest : public testing::TestWithParam<TIntegerCase> { };

TEST_P(FieldAsIntegerTest, RoundsHalvesToEvenAndNeverWraps)
{
    auto& c = GetParam();
    TEditedTable t;
    t.Numberic().SetValue(c.Value);
    int value = 0;
    EXPECT_EQ(ErrorOf([&] { value = t.Numberic().AsInteger(); }), c.Error);
    if (!*c.Error) {
        EXPECT_EQ(value, c.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, FieldAsIntegerTest,
    testing::Values(TIntegerCase { "TwoPointTwo", 2.2, 2, "" },
        TIntegerCase { "TwoPointFive", 2.5, 2, "" }, TIntegerCase { "ThreePointFive", 3.5, 4, "" },
        TIntegerCase { "MinusTwoPointFive", -2.5, -2, "" },
        TIntegerCase { "MinusTwoPointSix", -2.6, -3, "" },
        TIntegerCase { "Empty", std::nullopt, 0, "" },
        TIntegerCase { "JustBelowTheLargest", 2147483647.4, 2147483647, "" },
        TIntegerCase { "HalfBelowTheSmallest", -2147483648.5, -2147483648, "" },
        TIntegerCase { "HalfAboveTheLargest", 2147483647.5, 0,
            "Value 2147483647.5 of field 'Numberic' does not fit an integer" },
        TIntegerCase {
            "TenToTheTwenty", 1e20, 0, "Value 1e+20 of field 'Numberic' does not fit an integer" },
        TIntegerCase {
            "Infinity", Inf, 0, "Value INF of field 'Numberic' does not fit an integer" },
        TIntegerCase { "NaN", NaN, 0, "Value NAN of field 'Numberic' does not fit an integer" }),
    CaseName());

TEST(FieldTest, ADateReadsAsDayZeroWithoutAValueOrARecord)
{
    TTestTable t;
    EXPECT_EQ(t.Date1().AsDateTime(), 0.0) << "an empty table";
    t.Table->Insert();
    EXPECT_EQ(t.Date1().AsDateTime(), 0.0) << "a new record";
    t.Table->Cancel();

    // Default fields go with the closing, so a persistent one is asked.
    TClientDataSet closed(nullptr);
    TDateTimeField date(nullptr);
    date.SetFieldName("Date1");
    date.SetDataSet(&closed);
    EXPECT_EQ(date.AsDateTime(), 0.0) << "a closed table";
}

TEST(FieldTest, NumbersKeepTheirNearestDouble)
{
    TTwoRecordTable t;
    EXPECT_EQ(t.Numberic().AsFloat(), 2.2);
    EXPECT_EQ(t.Numberic().AsString(), "2.2");
    t.Table->Prior();
    EXPECT_EQ(t.Numberic().AsFloat(), 1.1);
    EXPECT_EQ(t.Date1().AsDateTime(), 37683.0);
}

struct TTextCase : TCase {
    std::function<void(TField&)> Setup;
    TFieldValue Value;
    const char* Text;
    const char* DisplayText;
};

class DateTextTest : public testing::TestWithParam<TTextCase> { };

TEST_P(DateTextTest, TextAndDisplayText)
{
    auto& c = GetParam();
    TEditedTable t;
    c.Setup(t.Date1());
    t.Date1().SetValue(c.Value);
    EXPECT_EQ(t.Date1().Text(), c.Text);
    EXPECT_EQ(t.Date1().DisplayText(), c.DisplayText);
}

void Plain(TField&) { }

void WithDisplayFormat(TField& field)
{
    dynamic_cast<TDateTimeField&>(field).SetDisplayFormat("yyyy/MM/dd hh:mm:ss");
}

const TTextCase DateTextCases[] = {
    { "DateAlone", Plain, 37683.0, "2003/03/03", "2003/03/03" },
    { "DateAndTime", Plain, 41807.5, "2014/06/17 12:00:00", "2014/06/17 12:00:00" },
    { "Empty", Plain, std::nullopt, "", "" },
    { "DisplayFormatOnlyForDisplay", WithDisplayFormat, 37683.0, "2003/03/03",
        "2003/03/03 00:00:00" },
    { "OnGetTextDecidesBoth",
        [](TField& field) {
            WithDisplayFormat(field);
            field.SetOnGetText([](const TField* sender, std::string& text, bool displayText) {
                text = (displayText ? "shown " : "edited ")
                    + std::to_string(static_cast<int>(sender->AsDateTime()));
            });
        },
        std::nullopt, "edited 0", "shown 0" },
};

INSTANTIATE_TEST_SUITE_P(Dates, DateTextTest, testing::ValuesIn(DateTextCases), CaseName());

struct TTypedCase : TCase {
    const char* FieldName;
    const char* Text;
    TFieldValue Expected;
    const char* Error = "";
};

class TypedTextTest : public testing::TestWithParam<TTypedCase> {
protected:
    void TearDown() override { FormatSettings() = TFormatSettings::YearFirst(); }
};

TEST_P(TypedTextTest, ConvertsByTheFieldsOwnConversion)
{
    auto& c = GetParam();
    FormatSettings() = { "dd.MM.yyyy", ".", ":" };
    TEditedTable t;
    auto& field = t.Table->FieldByName(c.FieldName);
    auto before = field.Value();
    EXPECT_EQ(ErrorOf([&] { field.SetText(c.Text); }), c.Error);
    EXPECT_EQ(field.Value(), *c.Error ? before : c.Expected);
}

const TTypedCase TypedCases[] = {
    { "DateByTheUsersSettings", "Date1", "17.06.2014 12:00", 41807.5 },
    { "YearFirstDateUnderAnyOrder", "Date1", "2003.03.03", 37683.0 },
    { "EmptyDate", "Date1", "  ", std::nullopt },
    { "NotADate", "Date1", "30.02.2003", std::nullopt,
        "'30.02.2003' is not a valid date and time" },
    { "Number", "Numberic", " -2.5e3 ", -2500.0 },
    { "NumberWithItsSign", "Numberic", "+5", 5.0 },
    { "EmptyNumber", "Numberic", "", std::nullopt },
    { "NotANumber", "Numberic", "2,5", std::nullopt, "'2,5' is not a valid floating point value" },
};

INSTANTIATE_TEST_SUITE_P(Texts, TypedTextTest, testing::ValuesIn(TypedCases), CaseName());

TEST(FieldTest, FloatTextsReadBackTheSameValue)
{
    TEditedTable t;
    for (double value : { 1.1, 2.2, -0.5, 1e300, 123456789012345.0, Inf, -Inf }) {
        t.Numberic().SetAsFloat(value);
        auto text = t.Numberic().Text();
        t.Numberic().SetText(text);
        EXPECT_EQ(t.Numberic().AsFloat(), value) << text;
    }
    t.Numberic().SetAsFloat(NaN);
    EXPECT_EQ(t.Numberic().Text(), "NAN");
}

TEST(FieldTest, WritingIsRefusedWithAReason)
{
    TTestTable t;
    t.Table->AppendRecord({ 41807.5, 2.2 });
    struct TCase {
        const char* Name;
        std::function<void(TTestTable&)> Write;
        const char* Error;
    };
    const TCase cases[] = {
        { "browsing", [](auto& table) { table.Numberic().SetAsFloat(1); },
            "ClientDataSet1: Dataset not in edit or insert mode" },
        { "read-only",
            [](auto& table) {
                table.Numberic().SetReadOnly(true);
                table.Table->Edit();
                table.Numberic().SetAsFloat(1);
            },
            "ClientDataSet1: Field 'Numberic' cannot be modified" },
        { "a date beyond 9999",
            [](auto& table) {
                table.Table->Edit();
                table.Date1().SetAsDateTime(3e6);
            },
            "Date-time value 3e+06 is outside the years 1 to 9999" },
        { "a date as an integer", [](auto& table) { table.Date1().SetAsInteger(1); },
            "Cannot access field 'Date1' as type Integer" },
        { "a number as a date", [](auto& table) { (void)table.Numberic().AsDateTime(); },
            "Cannot access field 'Numberic' as type DateTime" },
    };
    for (auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { c.Write(t); }), c.Error) << c.Name;
        t.Table->Cancel();
        t.Numberic().SetReadOnly(false);
        EXPECT_EQ(t.Numberic().AsFloat(), 2.2) << c.Name;
        EXPECT_EQ(t.Date1().AsFloat(), 41807.5) << c.Name;
    }
}

TEST(FieldTest, ARequiredFieldKeepsTheEditUntilItHasAValue)
{
    TTestTable t;
    t.Numberic().SetRequired(true);
    t.Table->Append();
    t.Date1().SetAsDateTime(1);
    EXPECT_EQ(
        ErrorOf([&] { t.Table->Post(); }), "ClientDataSet1: Field 'Numberic' must have a value");
    EXPECT_EQ(t.Table->State(), TDataSetState::dsInsert);
    EXPECT_EQ(t.Date1().AsDateTime(), 1.0);
    t.Numberic().SetAsFloat(4);
    t.Table->Post();
    EXPECT_EQ(t.Table->RecordCount(), 1);
}

struct TIntegerColumn {
    TIntegerColumn()
    {
        Table.SetName("Counts");
        Table.SetFieldDefs({ { "Count", TFieldType::ftInteger } });
        Table.CreateDataSet();
        Table.Append();
    }
    TField& Count() { return Table.FieldByName("Count"); }

    TClientDataSet Table { nullptr };
};

TEST(IntegerFieldTest, StoresWholeNumbersOf32Bits)
{
    TIntegerColumn t;
    EXPECT_NE(dynamic_cast<TIntegerField*>(&t.Count()), nullptr);
    t.Count().SetAsFloat(2.5);
    EXPECT_EQ(t.Count().AsFloat(), 2.0);
    t.Count().SetText(" -17 ");
    EXPECT_EQ(t.Count().AsInteger(), -17);
    EXPECT_EQ(t.Count().Text(), "-17");
    EXPECT_EQ(ErrorOf([&] { t.Count().SetText("1.5"); }), "'1.5' is not a valid integer value");
    EXPECT_EQ(ErrorOf([&] { t.Count().SetAsFloat(3e9); }),
        "3000000000 is not a valid value for field 'Count'. The allowed range is -2147483648 to "
        "2147483647");
    EXPECT_EQ(t.Count().AsInteger(), -17);
}

} // namespace
