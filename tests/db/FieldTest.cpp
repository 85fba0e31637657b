// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Field values, conversions and texts over the program's two-column table,
// and over a table of texts and yes/no values.

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "../FieldValues.h"
#include "../dbclient/TestTable.h"

#include "db/DateTimeField.h"
#include "db/NumericField.h"
#include "db/StringField.h"
#include "rtl/Exception.h"
#include "rtl/FormatSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Exercises fields over several tables: the As accessors and their conversions, Text and
// DisplayText, read-only and required rules, and the checks each kind of field makes on strings,
// yes/no values, integers and large integers. Most tests build a table (TTestTable with its Date1
// and Numberic accessors, or TEditedTable, TIntegerColumn and TKindsTable from here), put a record
// in edit or insert state, make one write, and then compare the stored value or the ErrorOf
// message. After a refused write they check that the previous value survived. The FieldValueTest
// cases check TFieldValue itself: copying, moving, self-assignment and equality across null,
// numbers and short and long texts.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The table in edit state on one record, so that fields can be written.
struct TEditedTable : TTestTable {
    TEditedTable()
    {
        // After AppendRecord the cursor is on the new record in browse state; Edit then lets its
        // fields be written. Date1 holds 41807.5 and Numberic holds 2.2, the values that
        // WritingIsRefusedWithAReason checks again after each case.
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
    // AsInteger rounds halves to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while -2.6
    // rounds to the nearest, -3. A null value reads as 0.
    t.Numberic().SetValue(c.Value);
    int value = 0;
    // value starts at 0 so it is defined on the error path; it is compared only when no error is
    // expected.
    EXPECT_EQ(ErrorOf([&] { value = t.Numberic().AsInteger(); }), c.Error);
    if (!*c.Error) {
        EXPECT_EQ(value, c.Expected);
    }
}

// At the edges, 2147483647.4 rounds down to the largest int, and -2147483648.5 rounds to the even
// -2147483648, which fits. 2147483647.5 rounds to the even 2147483648, which does not fit, so it
// is refused rather than wrapped. Infinity and NaN print as INF and NAN.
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

// Without a value, a current record or an open table, AsDateTime returns 0.0 and raises no error.
TEST(FieldTest, ADateReadsAsDayZeroWithoutAValueOrARecord)
{
    TTestTable t;
    EXPECT_EQ(t.Date1().AsDateTime(), 0.0) << "an empty table";
    t.Table->Insert();
    EXPECT_EQ(t.Date1().AsDateTime(), 0.0) << "a new record";
    // Cancel drops the inserted record, so the table's own fields can go when it closes.
    t.Table->Cancel();

    // Default fields go with the closing, so a persistent one is asked.
    TClientDataSet closed(nullptr);
    // A field tied to a closed table by name and SetDataSet must still read 0.0.
    TDateTimeField date(nullptr);
    date.SetFieldName("Date1");
    date.SetDataSet(&closed);
    EXPECT_EQ(date.AsDateTime(), 0.0) << "a closed table";
}

TEST(FieldTest, NumbersKeepTheirNearestDouble)
{
    TTwoRecordTable t;
    // The first checks read the current record; Prior then moves to the other one. 2.2 compares
    // equal to the literal, and AsString gives "2.2", so no digits are gained in storage.
    EXPECT_EQ(t.Numberic().AsFloat(), 2.2);
    EXPECT_EQ(t.Numberic().AsString(), "2.2");
    t.Table->Prior();
    EXPECT_EQ(t.Numberic().AsFloat(), 1.1);
    EXPECT_EQ(t.Date1().AsDateTime(), 37683.0);
}

struct TTextCase : TCase {
    // Setup configures Date1 before the value is written.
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
    // The value is written after Setup, so the expected texts reflect both the field's settings
    // and that value.
    t.Date1().SetValue(c.Value);
    EXPECT_EQ(t.Date1().Text(), c.Text);
    EXPECT_EQ(t.Date1().DisplayText(), c.DisplayText);
}

void Plain(TField&) { }

// The reference dynamic_cast throws std::bad_cast if the field is not a TDateTimeField; Date1 is
// one.
void WithDisplayFormat(TField& field)
{
    dynamic_cast<TDateTimeField&>(field).SetDisplayFormat("yyyy/MM/dd hh:mm:ss");
}

// Under year-first settings, a date at midnight shows as the date alone, and 41807.5 adds
// 12:00:00. A DisplayFormat affects only DisplayText. An OnGetText handler decides both texts. Its
// null value reads as 0 through AsDateTime, giving "edited 0" and "shown 0".
const TTextCase DateTextCases[] = {
    { "DateAlone", Plain, 37683.0, "2003/03/03", "2003/03/03" },
    { "DateAndTime", Plain, 41807.5, "2014/06/17 12:00:00", "2014/06/17 12:00:00" },
    { "Empty", Plain, std::nullopt, "", "" },
    { "DisplayFormatOnlyForDisplay", WithDisplayFormat, 37683.0, "2003/03/03",
        "2003/03/03 00:00:00" },
    { "OnGetTextDecidesBoth",
        [](TField& field) {
            WithDisplayFormat(field);
            // sender is the field being read, text is the result, and displayText tells whether
            // DisplayText (true) or Text (false) is being produced.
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
    // The test changes the shared settings at its start; gtest runs TearDown after the body even
    // when an expectation fails, so later tests still get year-first settings.
    void TearDown() override { FormatSettings() = TFormatSettings::YearFirst(); }
};

TEST_P(TypedTextTest, ConvertsByTheFieldsOwnConversion)
{
    auto& c = GetParam();
    // Day-first settings. The "2003.03.03" case shows that a year-first date still reads under
    // them.
    FormatSettings() = { "dd.MM.yyyy", ".", ":" };
    TEditedTable t;
    auto& field = t.Table->FieldByName(c.FieldName);
    auto before = field.Value();
    EXPECT_EQ(ErrorOf([&] { field.SetText(c.Text); }), c.Error);
    // A refused text must leave the value read before the write; an accepted one must store
    // Expected.
    EXPECT_EQ(field.Value(), *c.Error ? before : c.Expected);
}

// "30.02.2003" names a day February lacks and is refused. Number text is trimmed and takes a sign
// and an exponent; "2,5" is refused under these settings. A blank or empty text clears either
// field to null.
const TTypedCase TypedCases[] = {
    { "DateByTheUsersSettings", "Date1", "17.06.2014 12:00", 41807.5 },
    { "YearFirstDateUnderAnyOrder", "Date1", "2003.03.03", 37683.0 },
    { "EmptyDate", "Date1", "  ", std::nullopt },
    { "NotADate", "Date1", "30.02.2003", std::nullopt,
        "'30.02.2003' is not a valid date and time" },
    { "Number", "Numberic", " -2.5e3 ", -2500.0 },
    { "NumberWithItsSign", "Numberic", "+5", 5.0 },
    { "EmptyNumber", "Numberic", "", std::nullopt },
    { "NotANumber", "Numberic", "2,5", std::nullopt,
        "'2,5' is not a valid floating point value for field 'Numberic'" },
};

INSTANTIATE_TEST_SUITE_P(Texts, TypedTextTest, testing::ValuesIn(TypedCases), CaseName());

TEST(FieldTest, FloatTextsReadBackTheSameValue)
{
    TEditedTable t;
    // Each value must survive Text followed by SetText, including 1e300, a 15-digit integer and
    // both infinities.
    for (double value : { 1.1, 2.2, -0.5, 1e300, 123456789012345.0, Inf, -Inf }) {
        t.Numberic().SetAsFloat(value);
        auto text = t.Numberic().Text();
        t.Numberic().SetText(text);
        EXPECT_EQ(t.Numberic().AsFloat(), value) << text;
    }
    // NaN is checked by its text alone, because NaN never compares equal to itself.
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
    // The cases cover each way a write is refused: in browse state, on a read-only field, with a
    // date past year 9999, through AppendRecord (whose values pass the same checks), with a text
    // given to a float (no conversion is made), and through accessors of the wrong type.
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
        // AppendRecord writes its values by a way of its own.
        { "read-only, by AppendRecord",
            [](auto& table) {
                table.Numberic().SetReadOnly(true);
                table.Table->AppendRecord({ 41807.5, 1.0 });
            },
            "ClientDataSet1: Field 'Numberic' cannot be modified" },
        { "a text as a number, by AppendRecord",
            [](auto& table) {
                table.Table->AppendRecord({ 41807.5, "1" });
            },
            "Cannot access field 'Numberic' as type String" },
        { "a date beyond 9999, by AppendRecord",
            [](auto& table) {
                table.Table->AppendRecord({ 3e6, 1.0 });
            },
            "Date-time value 3e+06 is outside the years 1 to 9999" },
        { "a date as an integer", [](auto& table) { table.Date1().SetAsInteger(1); },
            "Cannot access field 'Date1' as type Integer" },
        { "a number as a date", [](auto& table) { (void)table.Numberic().AsDateTime(); },
            "Cannot access field 'Numberic' as type DateTime" },
    };
    for (auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { c.Write(t); }), c.Error) << c.Name;
        // Cancel ends any edit or insert a case opened, and ReadOnly is reset, so each case starts
        // from the same browse state. The checks after it prove that nothing was stored and that
        // no record was added.
        t.Table->Cancel();
        t.Numberic().SetReadOnly(false);
        EXPECT_EQ(t.Table->RecordCount(), 1) << c.Name;
        EXPECT_EQ(t.Numberic().AsFloat(), 2.2) << c.Name;
        EXPECT_EQ(t.Date1().AsFloat(), 41807.5) << c.Name;
    }
}

// A column the database computes makes its field read-only while bound,
// whether the table made the field or a layout did, and whatever was set.
TEST(FieldTest, AReadOnlyColumnsFieldRefusesWritingWhileBound)
{
    TComponent form(nullptr);
    auto* table = new TClientDataSet(&form);
    table->SetName("ClientDataSet1");
    table->SetFieldDefs({ { "Total", TFieldType::ftFloat, 0, true } });
    table->CreateDataSet();
    table->Append();
    table->Post();
    TField& made = table->FieldByName("Total");
    // Asking for write access does not override the column; ReadOnly still reports true.
    made.SetReadOnly(false);
    EXPECT_TRUE(made.ReadOnly());
    table->Edit();
    EXPECT_FALSE(made.CanModify());
    EXPECT_EQ(
        ErrorOf([&] { made.SetAsFloat(1); }), "ClientDataSet1: Field 'Total' cannot be modified");
    table->Cancel();
    // The table is closed so that a persistent field can be attached before it reopens.
    table->Close();

    auto* persistent = new TFloatField(&form);
    persistent->SetFieldName("Total");
    persistent->SetDataSet(table);
    // Opening binds the persistent field to the column, which makes it read-only for as long as
    // the table is open.
    table->Open();
    EXPECT_TRUE(persistent->ReadOnly());
    table->Append();
    EXPECT_EQ(ErrorOf([&] { persistent->SetAsFloat(1); }),
        "ClientDataSet1: Field 'Total' cannot be modified");
    table->Cancel();
    table->Close();
    // Closing unbinds the field, so ReadOnly again reports its own setting, false.
    EXPECT_FALSE(persistent->ReadOnly()) << "its own setting again, once closed";
}

// A column that refuses an empty value makes its field required while bound,
// whether the table made the field or a layout did, and the message names
// the field as the user knows it.
TEST(FieldTest, ARequiredColumnsFieldRefusesAPostWithoutAValue)
{
    TComponent form(nullptr);
    auto* table = new TClientDataSet(&form);
    table->SetName("ClientDataSet1");
    // Product is a required text of size 40; Quantity keeps the defaults and is not required.
    table->SetFieldDefs(
        { { .Name = "Product", .DataType = TFieldType::ftString, .Size = 40, .Required = true },
            { "Quantity", TFieldType::ftFloat } });
    table->CreateDataSet();
    TField& made = table->FieldByName("Product");
    EXPECT_TRUE(made.Required());
    EXPECT_FALSE(table->FieldByName("Quantity").Required());
    table->Append();
    table->FieldByName("Quantity").SetAsFloat(2);
    // The failed Post leaves the table in insert state, so the record can still be completed.
    EXPECT_EQ(ErrorOf([&] { table->Post(); }), "Field 'Product' must have a value");
    EXPECT_EQ(table->State(), TDataSetState::dsInsert);
    // An empty string counts as no value for a required text field.
    made.SetAsString("");
    EXPECT_EQ(ErrorOf([&] { table->Post(); }), "Field 'Product' must have a value")
        << "a text emptied in its control is no value";
    made.SetAsString("Tea");
    table->Post();
    EXPECT_EQ(table->RecordCount(), 1);
    table->Close();

    auto* persistent = new TStringField(&form);
    persistent->SetFieldName("Product");
    // The display label replaces the field name in the required-value message below.
    persistent->SetDisplayLabel("Product name");
    persistent->SetDataSet(table);
    table->Open();
    EXPECT_TRUE(persistent->Required());
    table->Append();
    EXPECT_EQ(ErrorOf([&] { table->Post(); }), "Field 'Product name' must have a value");
    table->Cancel();
    table->Close();
    // Closing drops the Required flag taken from the column, as with ReadOnly above.
    EXPECT_FALSE(persistent->Required()) << "its own setting again, once closed";
}

TEST(FieldTest, ARequiredFieldKeepsTheEditUntilItHasAValue)
{
    TTestTable t;
    // Here Required is set on the field itself, not taken from a column.
    t.Numberic().SetRequired(true);
    t.Table->Append();
    t.Date1().SetAsDateTime(1);
    EXPECT_EQ(ErrorOf([&] { t.Table->Post(); }), "Field 'Numberic' must have a value");
    EXPECT_EQ(t.Table->State(), TDataSetState::dsInsert);
    // The failed Post keeps the values already written to the record.
    EXPECT_EQ(t.Date1().AsDateTime(), 1.0);
    t.Numberic().SetAsFloat(4);
    t.Table->Post();
    EXPECT_EQ(t.Table->RecordCount(), 1);
}

struct TIntegerColumn {
    // An integer column named Count with one record appended and in insert state, ready to be
    // written.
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
    // An integer field rounds a written fraction half to even, so 2.5 is stored as 2.
    t.Count().SetAsFloat(2.5);
    EXPECT_EQ(t.Count().AsFloat(), 2.0);
    // Text is trimmed before parsing, and a fraction such as "1.5" is refused.
    t.Count().SetText(" -17 ");
    EXPECT_EQ(t.Count().AsInteger(), -17);
    EXPECT_EQ(t.Count().Text(), "-17");
    EXPECT_EQ(ErrorOf([&] { t.Count().SetText("1.5"); }),
        "'1.5' is not a valid integer value for field 'Count'");
    // 3e9 is past the 32-bit range and is refused with that range. The -17 written earlier stays.
    EXPECT_EQ(ErrorOf([&] { t.Count().SetAsFloat(3e9); }),
        "3000000000 is not a valid value for field 'Count'. The allowed range is -2147483648 to "
        "2147483647");
    EXPECT_EQ(t.Count().AsInteger(), -17);
}

// A new record of a text of at most four characters, a text of no limit, a
// yes/no and a large integer.
struct TKindsTable {
    TKindsTable()
    {
        Table.SetName("Orders");
        Table.SetFieldDefs(
            { { "Product", TFieldType::ftString, 4 }, { "Note", TFieldType::ftString },
                { "Paid", TFieldType::ftBoolean }, { "Key", TFieldType::ftLargeint } });
        Table.CreateDataSet();
        Table.Append();
    }
    TField& Field(std::string_view name) { return Table.FieldByName(name); }

    TClientDataSet Table { nullptr };
};

class KindTypedTextTest : public testing::TestWithParam<TTypedCase> { };

TEST_P(KindTypedTextTest, ConvertsOrRefusesAndKeepsWhatItTook)
{
    auto& c = GetParam();
    TKindsTable t;
    auto& field = t.Field(c.FieldName);
    // "0" is valid for every field of this table, so each case starts from a known non-null value.
    // The Post below checks that the table keeps what the field took.
    field.SetText("0");
    auto before = field.Value();
    EXPECT_EQ(ErrorOf([&] { field.SetText(c.Text); }), c.Error);
    EXPECT_EQ(field.Value(), *c.Error ? before : c.Expected);
    t.Table.Post();
    EXPECT_EQ(field.Value(), *c.Error ? before : c.Expected) << "as the table keeps it";
}

// 300 characters, for the Note field, which has no size limit.
const std::string LongNote(300, 'n');

// The limit counts characters: four 2-byte, two 3-byte or four 4-byte characters fit, while five
// do not. A long text is quoted by its first 20 characters and an ellipsis, with its full count
// (31). Bad UTF-8 is reported at the lead byte of the bad sequence, counted from 1. Yes/no texts
// are trimmed and matched in any case, with no prefix match. A large integer takes
// ±9007199254740992 inclusive and a sign, but no fraction or exponent.
const TTypedCase KindTypedCases[] = {
    { "Text", "Product", "Pen", "Pen" },
    { "TextKeepsItsBlanks", "Product", " a ", " a " },
    { "EmptyTextIsAValue", "Product", "", "" },
    { "TwoByteCharactersAtTheLimit", "Product", "\u00e4\u00f6\u00fc\u00df",
        "\u00e4\u00f6\u00fc\u00df" },
    { "ThreeByteCharactersBelowTheLimit", "Product", "\u65e5\u672c", "\u65e5\u672c" },
    { "EmojiAtTheLimit", "Product", "\U0001F600\U0001F600\U0001F600\U0001F600",
        "\U0001F600\U0001F600\U0001F600\U0001F600" },
    { "OneOverTheLimit", "Product", "Pens!", {},
        "Field 'Product' takes at most 4 characters; 'Pens!' has 5" },
    { "EmojiOverTheLimit", "Product", "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", {},
        "Field 'Product' takes at most 4 characters; "
        "'\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600' has 5" },
    { "FarOverTheLimitIsQuotedShort", "Product", "Ballpoint pens, blue, box of 10", {},
        "Field 'Product' takes at most 4 characters; 'Ballpoint pens, blue\u2026' has 31" },
    { "NoLimit", "Note", LongNote.c_str(), LongNote },
    { "NotUtf8", "Product", "ab\xFF", {},
        "Field 'Product' takes UTF-8 text; byte 0xFF at position 3 of the text is not UTF-8" },
    { "CutSequence", "Note", "a\xE6\x97", {},
        "Field 'Note' takes UTF-8 text; byte 0xE6 at position 2 of the text is not UTF-8" },
    { "OverlongSlash", "Note", "\xC0\xAF", {},
        "Field 'Note' takes UTF-8 text; byte 0xC0 at position 1 of the text is not UTF-8" },
    { "Surrogate", "Note", "\xED\xA0\x80", {},
        "Field 'Note' takes UTF-8 text; byte 0xED at position 1 of the text is not UTF-8" },
    { "BeyondUnicode", "Note", "\xF4\x90\x80\x80", {},
        "Field 'Note' takes UTF-8 text; byte 0xF4 at position 1 of the text is not UTF-8" },
    { "True", "Paid", "True", true },
    { "FalseInAnyCase", "Paid", "fALSE", false },
    { "One", "Paid", " 1 ", true },
    { "Zero", "Paid", "0", false },
    { "EmptyYesNo", "Paid", "  ", std::nullopt },
    { "Yes", "Paid", "yes", {},
        "'yes' is not a valid value for field 'Paid'; it takes True, False, 1 or 0" },
    { "Two", "Paid", "2", {},
        "'2' is not a valid value for field 'Paid'; it takes True, False, 1 or 0" },
    { "TrueAndMore", "Paid", "Truex", {},
        "'Truex' is not a valid value for field 'Paid'; it takes True, False, 1 or 0" },
    { "LargeintAtTheTop", "Key", "9007199254740992", 9007199254740992.0 },
    { "LargeintAtTheBottom", "Key", " -9007199254740992", -9007199254740992.0 },
    { "LargeintWithAPlus", "Key", "+42", 42 },
    { "EmptyLargeint", "Key", "", std::nullopt },
    { "LargeintPastTheTop", "Key", "9007199254740993", {},
        "9007199254740993 is not a valid value for field 'Key'. The allowed range is "
        "-9007199254740992 to 9007199254740992" },
    { "LargeintPastTheBottom", "Key", "-9007199254740993", {},
        "-9007199254740993 is not a valid value for field 'Key'. The allowed range is "
        "-9007199254740992 to 9007199254740992" },
    { "LargeintPast64Bits", "Key", "123456789012345678901234567890", {},
        "123456789012345678901234567890 is not a valid value for field 'Key'. The allowed range "
        "is -9007199254740992 to 9007199254740992" },
    { "LargeintFraction", "Key", "1.5", {},
        "'1.5' is not a valid large integer value for field 'Key'" },
    { "LargeintExponent", "Key", "1e3", {},
        "'1e3' is not a valid large integer value for field 'Key'" },
};

INSTANTIATE_TEST_SUITE_P(Kinds, KindTypedTextTest, testing::ValuesIn(KindTypedCases), CaseName());

// A value of each kind, texts on both sides of what a value holds itself.
const std::vector<TFieldValue>& ValuesOfEachKind()
{
    // The two texts of ShortTextBytes and ShortTextBytes + 1 bytes lie on both sides of the size a
    // value holds itself. The last text has a '\0' at its second byte, so a copy that stopped
    // there would keep only "a" of its 1003 bytes. The static vector is built once and returned by
    // reference.
    static const std::vector<TFieldValue> values { std::nullopt, 0, -2.5, "",
        std::string(TFieldValue::ShortTextBytes, 's'),
        std::string(TFieldValue::ShortTextBytes + 1, 'l'),
        std::string("a\0b", 3) + std::string(1000, 'x') };
    return values;
}

// Every way of copying and moving, between values of every kind, keeps the
// value and leaves the source's copy alone; run under the sanitizers, it also
// shows that no text is freed twice or lost.
TEST(FieldValueTest, CopiesAndMovesBetweenEveryKind)
{
    auto& values = ValuesOfEachKind();
    for (auto& from : values) {
        for (auto& to : values) {
            // SCOPED_TRACE labels any failure inside with the source and target kinds.
            SCOPED_TRACE(Show(from) + " over " + Show(to));
            TFieldValue copied(from);
            EXPECT_TRUE(SameValue(copied, from));
            TFieldValue moved(std::move(copied));
            EXPECT_TRUE(SameValue(moved, from));

            TFieldValue target(to);
            target = from;
            EXPECT_TRUE(SameValue(target, from));
            // Resetting the target to `to` first makes the move-assignment below also start from
            // each kind.
            target = to;
            target = TFieldValue(from);
            EXPECT_TRUE(SameValue(target, from));
        }
        TFieldValue self(from);
        auto& same = self;
        // Self-assignment through a reference, and a self-move, must each leave the value
        // unchanged.
        self = same;
        EXPECT_TRUE(SameValue(self, from)) << Show(from) << " over itself";
        self = std::move(same);
        EXPECT_TRUE(SameValue(self, from)) << Show(from) << " moved over itself";
    }
}

TEST(FieldValueTest, EqualOnlyToTheSameKindAndContent)
{
    auto& values = ValuesOfEachKind();
    // The values are all distinct, so equality must hold only on the diagonal; null differs from
    // "" and 0.
    for (std::size_t a = 0; a < values.size(); ++a) {
        for (std::size_t b = 0; b < values.size(); ++b)
            EXPECT_EQ(values[a] == values[b], a == b)
                << Show(values[a]) << " and " << Show(values[b]);
    }
    // Texts are compared by content, so two separately built texts of 30 bytes are equal.
    EXPECT_EQ(TFieldValue(std::string(30, 'x')), TFieldValue(std::string(30, 'x')));
    EXPECT_FALSE(TFieldValue(std::string(30, 'x')) == TFieldValue(std::string(30, 'y')));
}

TEST(FieldKindsTest, EmptyIsNeitherAnEmptyTextNorFalse)
{
    TKindsTable t;
    auto& product = t.Field("Product");
    auto& paid = t.Field("Paid");
    // Returns the null state of both fields as a pair, so one comparison checks both.
    auto values = [&] { return std::pair(product.IsNull(), paid.IsNull()); };
    EXPECT_EQ(values(), std::pair(true, true)) << "a new record";
    // A null text reads as "" and a null yes/no reads as false, yet IsNull still tells them apart.
    // Text stays empty for the null yes/no.
    EXPECT_EQ(product.AsString(), "");
    EXPECT_FALSE(paid.AsBoolean());
    EXPECT_EQ(paid.Text(), "");

    product.SetAsString("");
    paid.SetAsBoolean(false);
    t.Table.Post();
    EXPECT_EQ(values(), std::pair(false, false)) << "posted";
    EXPECT_EQ(product.AsString(), "");
    // Once false is stored, Text shows "False" instead of "".
    EXPECT_EQ(paid.Text(), "False");

    t.Table.Edit();
    // Clear returns both fields to null, which survives the Post.
    product.Clear();
    paid.Clear();
    t.Table.Post();
    EXPECT_EQ(values(), std::pair(true, true)) << "cleared";
}

TEST(FieldKindsTest, AppendRecordTakesTextsAndYesNoValues)
{
    TKindsTable t;
    // Cancel drops the record that the constructor appended, leaving only the two below.
    t.Table.Cancel();
    // Values bind to the columns in order; Key gets no value in either call.
    t.Table.AppendRecord({ "Pen", LongNote, true });
    t.Table.AppendRecord({ std::string("Ink"), std::nullopt, false });
    EXPECT_EQ(t.Field("Product").AsString(), "Ink");
    EXPECT_TRUE(t.Field("Note").IsNull());
    EXPECT_EQ(t.Field("Paid").DisplayText(), "False");
    t.Table.Prior();
    EXPECT_EQ(t.Field("Note").AsString(), LongNote);
    EXPECT_TRUE(t.Field("Paid").AsBoolean());
    // A yes/no is stored as the number 1 for true.
    EXPECT_EQ(t.Field("Paid").Value(), 1);
    EXPECT_EQ(t.Field("Paid").DisplayText(), "True");
}

TEST(FieldKindsTest, EachKindRefusesWhatItDoesNotHold)
{
    TKindsTable t;
    TTestTable numbers;
    numbers.Table->Append();
    // Each action must be refused with no conversion between kinds. A number given to a yes/no
    // gets its own message, because that field takes only 1 or 0. Large integers are refused
    // outside ±9007199254740992, whether given as an integer or as a float.
    const std::pair<std::function<void()>, const char*> cases[] = {
        { [&] { t.Field("Product").SetAsFloat(1); },
            "Cannot access field 'Product' as type Float" },
        { [&] { (void)t.Field("Product").AsFloat(); },
            "Cannot access field 'Product' as type Float" },
        { [&] { (void)t.Field("Product").AsInteger(); },
            "Cannot access field 'Product' as type Integer" },
        { [&] { (void)t.Field("Product").AsBoolean(); },
            "Cannot access field 'Product' as type Boolean" },
        { [&] { t.Field("Paid").SetValue("True"); }, "Cannot access field 'Paid' as type String" },
        { [&] { t.Field("Paid").SetValue(2.5); },
            "2.5 is not a valid value for field 'Paid'; it takes 1 (True) or 0 (False)" },
        { [&] { (void)t.Field("Paid").AsDateTime(); },
            "Cannot access field 'Paid' as type DateTime" },
        { [&] { numbers.Numberic().SetValue("2.5"); },
            "Cannot access field 'Numberic' as type String" },
        { [&] { numbers.Date1().SetAsBoolean(true); },
            "Cannot access field 'Date1' as type Boolean" },
        { [&] { t.Field("Product").SetAsLargeInt(1); },
            "Cannot access field 'Product' as type LargeInt" },
        { [&] { (void)t.Field("Paid").AsLargeInt(); },
            "Cannot access field 'Paid' as type LargeInt" },
        { [&] { (void)numbers.Date1().AsLargeInt(); },
            "Cannot access field 'Date1' as type LargeInt" },
        { [&] { t.Field("Key").SetAsLargeInt(MaxLargeint + 1); },
            "9007199254740993 is not a valid value for field 'Key'. The allowed range is "
            "-9007199254740992 to 9007199254740992" },
        { [&] { t.Field("Key").SetAsLargeInt(std::numeric_limits<std::int64_t>::min()); },
            "-9223372036854775808 is not a valid value for field 'Key'. The allowed range is "
            "-9007199254740992 to 9007199254740992" },
        // As a number, the next whole number a double holds past the top.
        { [&] { t.Field("Key").SetAsFloat(9007199254740994.0); },
            "9007199254740994 is not a valid value for field 'Key'. The allowed range is "
            "-9007199254740992 to 9007199254740992" },
        { [&] { t.Field("Key").SetAsFloat(1e20); },
            "1e+20 is not a valid value for field 'Key'. The allowed range is "
            "-9007199254740992 to 9007199254740992" },
        { [&] { t.Field("Key").SetAsFloat(NaN); },
            "NAN is not a valid value for field 'Key'. The allowed range is "
            "-9007199254740992 to 9007199254740992" },
        { [&] { t.Field("Key").SetValue("1"); }, "Cannot access field 'Key' as type String" },
        { [&] { (void)t.Field("Key").AsDateTime(); },
            "Cannot access field 'Key' as type DateTime" },
    };
    for (auto& [action, error] : cases) {
        EXPECT_EQ(ErrorOf(action), error);
    }
    // All four fields are still null, so none of the refused writes stored anything.
    EXPECT_TRUE(t.Field("Product").IsNull());
    EXPECT_TRUE(t.Field("Paid").IsNull());
    EXPECT_TRUE(t.Field("Key").IsNull());
    EXPECT_TRUE(numbers.Numberic().IsNull());
}

// Every whole number within 2^53 of 0 a double holds with its neighbours, so
// each is kept exactly, the way it was written and as the table keeps it.
TEST(FieldKindsTest, ALargeintKeepsEveryWholeNumberWithinItsRange)
{
    TKindsTable t;
    auto& key = t.Field("Key");
    EXPECT_NE(dynamic_cast<TLargeintField*>(&key), nullptr);
    // The values include 0, -1, 2^31 and -2^31-1 (each just past the 32-bit range) and both ends
    // of the range.
    for (std::int64_t value : { std::int64_t { 0 }, std::int64_t { -1 }, std::int64_t { 1 } << 31,
             -(std::int64_t { 1 } << 31) - 1, MaxLargeint - 1, MaxLargeint, -MaxLargeint }) {
        auto text = std::to_string(value);
        key.SetAsLargeInt(value);
        EXPECT_EQ(key.AsLargeInt(), value);
        EXPECT_EQ(key.Text(), text);
        t.Table.Post();
        EXPECT_EQ(key.AsLargeInt(), value) << "as the table keeps it";
        EXPECT_EQ(key.AsString(), text) << "as the table keeps it";
        // The field is cleared before SetText, so the value read after it can only come from the
        // typed text.
        t.Table.Edit();
        key.Clear();
        key.SetText(text);
        EXPECT_EQ(key.AsLargeInt(), value) << "typed";
    }
    // Written fractions round as an integer's do, and -0 is 0.
    key.SetAsFloat(2.5);
    // 2.5 rounds half to even, to 2.
    EXPECT_EQ(key.AsLargeInt(), 2);
    key.SetAsFloat(-0.0);
    EXPECT_TRUE(SameValue(key.Value(), 0.0));
    // 2^40 fits a large integer but not 32 bits, so AsInteger refuses it.
    key.SetAsLargeInt(std::int64_t { 1 } << 40);
    EXPECT_EQ(ErrorOf([&] { (void)key.AsInteger(); }),
        "Value 1099511627776 of field 'Key' does not fit an integer");
}

// Any number reads as a large integer as it reads as an integer, rounded
// halves to even; writing one is writing its number.
TEST(FieldKindsTest, NumbersOfEveryKindReadAndWriteAsLargeIntegers)
{
    TTestTable numbers;
    numbers.Table->Append();
    auto& number = numbers.Numberic();
    number.SetAsFloat(-2.5);
    // A float field's AsLargeInt also rounds half to even: -2.5 gives -2. 1e18 is exact, while
    // 1e19 is past the 64-bit maximum and is refused.
    EXPECT_EQ(number.AsLargeInt(), -2);
    number.SetAsFloat(1e18);
    EXPECT_EQ(number.AsLargeInt(), 1'000'000'000'000'000'000);
    number.SetAsFloat(1e19);
    EXPECT_EQ(ErrorOf([&] { (void)number.AsLargeInt(); }),
        "Value 1e+19 of field 'Numberic' does not fit a large integer");
    // A float field takes a value past 2^53 and stores the nearest double, so 2^53 + 1 is read
    // back as 2^53.
    number.SetAsLargeInt(MaxLargeint + 1);
    EXPECT_EQ(number.AsFloat(), 9007199254740992.0) << "a float keeps the nearest double";

    TIntegerColumn counts;
    // An integer field reads and writes large integers within 32 bits; 2^31 is one past its top
    // and is refused.
    counts.Count().SetAsLargeInt(-5);
    EXPECT_EQ(counts.Count().AsLargeInt(), -5);
    EXPECT_EQ(ErrorOf([&] { counts.Count().SetAsLargeInt(std::int64_t { 1 } << 31); }),
        "2147483648 is not a valid value for field 'Count'. The allowed range is -2147483648 to "
        "2147483647");
}

TEST(FieldKindsTest, AYesNoTakesOneAndEitherZeroAlone)
{
    TKindsTable t;
    auto& paid = t.Field("Paid");
    for (double taken : { 1.0, 0.0, -0.0 }) {
        paid.SetValue(taken);
        // -0.0 is taken as false and stored as 0.0, the same as 0.0.
        EXPECT_TRUE(SameValue(paid.Value(), taken != 0 ? 1.0 : 0.0)) << taken;
    }
    // Next to 0 and 1, and the numbers of no size.
    for (double refused : { -1.0, std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0),
             std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
             Inf, NaN }) {
        EXPECT_THAT(ErrorOf([&] { paid.SetValue(refused); }),
            testing::EndsWith(
                "is not a valid value for field 'Paid'; it takes 1 (True) or 0 (False)"))
            << refused;
    }
    // After the refusals the field still holds the 0.0 stored from the last accepted value, -0.0.
    EXPECT_TRUE(SameValue(paid.Value(), 0.0));
}

TEST(StringFieldTest, SizeComesFromTheColumnAndStaysInRange)
{
    TKindsTable t;
    auto& product = dynamic_cast<TStringField&>(t.Field("Product"));
    // Size comes from the column definition; Note's 0 means no limit.
    EXPECT_EQ(product.Size(), 4);
    EXPECT_EQ(dynamic_cast<TStringField&>(t.Field("Note")).Size(), 0);
    // -1 and MaxStringSize + 1 are refused, and the message gives the range 0 to 16383.
    for (int size : { -1, MaxStringSize + 1 }) {
        EXPECT_EQ(ErrorOf([&] { product.SetSize(size); }),
            "Field 'Product' cannot take a Size of " + std::to_string(size)
                + "; a Size is 0 (no limit) to 16383 characters");
    }
    product.SetSize(MaxStringSize);
    // A text of exactly MaxStringSize characters fits a field of that size.
    product.SetText(std::string(MaxStringSize, 'x'));
    EXPECT_EQ(product.AsString().size(), std::size_t { MaxStringSize });
}

} // namespace
