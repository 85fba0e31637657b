// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// What a number or a yes/no field shows and takes under its own properties
// (patterns, precision, currency, limits, display values) and under the
// user's settings, and that its plain text stays the same in every locale.

#include "../CaseName.h"
#include "../ErrorOf.h"

#include "db/BooleanField.h"
#include "db/NumericField.h"
#include "dbclient/ClientDataSet.h"
#include "rtl/Exception.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {

// Checks how a number or yes/no field formats and reads text under German user settings. The
// TGermanOrder fixture replaces the process-wide FormatSettings, builds an Orders table with a
// float, an integer and a boolean column, appends one record and leaves it in edit state; its
// destructor restores year-first settings. The parameterized suites inherit that fixture, apply
// one display property, limit pair or DisplayValues string per case, and compare DisplayText,
// Text, AsString or the ErrorOf message. DisplayText and Text follow the user's separators and
// words, while AsString keeps the plain '.'-decimal and 'True' form.
constexpr double Inf()
{
    return std::numeric_limits<double>::infinity();
}

// German settings as the window layer gives them, words included.
TFormatSettings German()
{
    // Only the separators, the currency pattern and the boolean words are overridden, so every
    // other setting matches the YearFirst settings that the destructor restores.
    auto settings = TFormatSettings::YearFirst();
    settings.DecimalSeparator = ",";
    settings.ThousandSeparator = ".";
    // The currency pattern has a positive and a negative section split by ';'; the Currency case
    // expects "1.234.567,50 €" from the positive one.
    settings.CurrencyFormat = "#,##0.00 \"€\";-#,##0.00 \"€\"";
    settings.TrueText = "Wahr";
    settings.FalseText = "Falsch";
    return settings;
}

// An order of each kind, being edited, with the user's settings German.
class TGermanOrder : public testing::Test {
protected:
    TGermanOrder()
    {
        // FormatSettings() is shared by every test, so it is set before the table is built and
        // reset in the destructor; without the reset, later tests would read numbers with a
        // decimal comma.
        FormatSettings() = German();
        Table.SetName("Orders");
        Table.SetFieldDefs({ { "Quantity", TFieldType::ftFloat },
            { "Count", TFieldType::ftInteger }, { "Paid", TFieldType::ftBoolean } });
        Table.CreateDataSet();
        // 1234567.5 has seven integer digits, so grouping shows in DisplayText ("1.234.567,5") but
        // not in Text ("1234567,5"). The values bind to the field defs in order.
        Table.AppendRecord({ 1234567.5, 1234567, true });
        // Edit state lets the tests below write fields; in browse state every SetText and SetAs
        // call would be refused.
        Table.Edit();
    }
    ~TGermanOrder() override { FormatSettings() = TFormatSettings::YearFirst(); }

    TFloatField& Quantity() { return dynamic_cast<TFloatField&>(Table.FieldByName("Quantity")); }
    TIntegerField& Count() { return dynamic_cast<TIntegerField&>(Table.FieldByName("Count")); }
    TBooleanField& Paid() { return dynamic_cast<TBooleanField&>(Table.FieldByName("Paid")); }

    TClientDataSet Table { nullptr };
};

TEST_F(TGermanOrder, ShowsAndTakesTheUsersNumbersButKeepsThePlainText)
{
    // These three reads fix the rule: DisplayText groups thousands, Text drops the grouping but
    // keeps the user's decimal comma, and AsString uses '.' whatever the locale.
    EXPECT_EQ(Quantity().DisplayText(), "1.234.567,5");
    EXPECT_EQ(Quantity().Text(), "1234567,5");
    EXPECT_EQ(Quantity().AsString(), "1234567.5");
    EXPECT_EQ(Count().DisplayText(), "1.234.567");
    EXPECT_EQ(Count().Text(), "1234567");
    EXPECT_EQ(Count().AsString(), "1234567");
    // SetText parses by the user's settings and SetAsString by the plain form. Count's "1.000"
    // reads as 1000 because '.' is the thousand separator.
    Quantity().SetText("12,5");
    EXPECT_EQ(Quantity().AsFloat(), 12.5);
    Quantity().SetAsString("46.5");
    EXPECT_EQ(Quantity().AsFloat(), 46.5);
    Count().SetText("1.000");
    EXPECT_EQ(Count().AsInteger(), 1000);
    // A '.' decimal is refused as text under German settings, and the failed write leaves the 46.5
    // stored by SetAsString.
    EXPECT_EQ(ErrorOf([&] { Quantity().SetText("12.5"); }),
        "'12.5' is not a valid floating point value for field 'Quantity'");
    EXPECT_EQ(Quantity().AsFloat(), 46.5);
}

// Apply sets one property on the Quantity field; DisplayText and Text are the texts expected for
// 1234567.5 once it is set.
struct TPropertyCase : TCase {
    std::function<void(TFloatField&)> Apply;
    const char* DisplayText;
    const char* Text;
};

class FloatPropertyTest : public TGermanOrder,
                          public testing::WithParamInterface<TPropertyCase> { };

TEST_P(FloatPropertyTest, DecidesTheTexts)
{
    auto& c = GetParam();
    c.Apply(Quantity());
    EXPECT_EQ(Quantity().DisplayText(), c.DisplayText);
    EXPECT_EQ(Quantity().Text(), c.Text);
    // Writing the edit text back must give the same value for every property, including
    // EditFormat, whose Text has grouping and two decimals ("1.234.567,50").
    Quantity().SetText(Quantity().Text());
    EXPECT_EQ(Quantity().AsFloat(), 1234567.5) << "the text for editing reads back";
}

// Precision 3 changes only DisplayText, to "1,23e+06". EditFormat changes only Text.
// DisplayFormat's second section formats negatives and goes unused here. Currency takes its
// pattern from the settings.
INSTANTIATE_TEST_SUITE_P(Properties, FloatPropertyTest,
    testing::Values(TPropertyCase { "DisplayFormat",
                        [](TFloatField& f) { f.SetDisplayFormat("#,##0.00;(#,##0.00)"); },
                        "1.234.567,50", "1234567,5" },
        TPropertyCase { "EditFormat", [](TFloatField& f) { f.SetEditFormat("#,##0.00"); },
            "1.234.567,5", "1.234.567,50" },
        TPropertyCase {
            "Precision", [](TFloatField& f) { f.SetPrecision(3); }, "1,23e+06", "1234567,5" },
        TPropertyCase { "Currency", [](TFloatField& f) { f.SetCurrency(true); }, "1.234.567,50 €",
            "1234567,5" }),
    CaseName());

TEST_F(TGermanOrder, APatternThatCannotBeFollowedIsRefused)
{
    // "0 kg 0" has digit placeholders on both sides of literal text and is refused. The rejected
    // setter leaves DisplayFormat empty, as it was.
    EXPECT_EQ(ErrorOf([&] { Quantity().SetDisplayFormat("0 kg 0"); }),
        "'0 kg 0' is not a valid number format: digits stand on both sides of text");
    EXPECT_EQ(Quantity().DisplayFormat(), "");
}

struct TLimitCase : TCase {
    double Min;
    double Max;
    const char* Typed;
    const char* Error;
};

class LimitTest : public TGermanOrder, public testing::WithParamInterface<TLimitCase> { };

// A value outside the limits is refused, however it comes, and the field
// keeps what it had.
TEST_P(LimitTest, RefusesValuesOutsideAndStoresNothing)
{
    // The limits are set before the start value 5, which lies inside every case's range, so that
    // write always succeeds; on a refusal the field must still hold 5.
    auto& c = GetParam();
    Count().SetMinValue(c.Min);
    Count().SetMaxValue(c.Max);
    Count().SetAsInteger(5);
    EXPECT_EQ(ErrorOf([&] { Count().SetText(c.Typed); }), c.Error);
    // The Within case takes 100 because the maximum is inclusive. That value replaces the 5, so
    // the check is skipped when there is no error.
    if (*c.Error) {
        EXPECT_EQ(Count().AsInteger(), 5);
    }
}

// An infinite bound means that side has no limit, and the message then names only the other bound.
// "-1.000" reads as -1000 through the German thousand separator.
INSTANTIATE_TEST_SUITE_P(Limits, LimitTest,
    testing::Values(TLimitCase { "Within", 0, 100, "100", "" },
        TLimitCase { "Above", 0, 100, "101",
            "101 is not a valid value for field 'Count'. The allowed range is 0 to 100" },
        TLimitCase { "Below", 1, 1e300, "0",
            "0 is not a valid value for field 'Count'. The allowed range is 1 to 1e+300" },
        TLimitCase { "BelowTheLeastOnly", 1, Inf(), "-1.000",
            "-1000 is not a valid value for field 'Count'. The smallest allowed value is 1" },
        TLimitCase { "AboveTheMostOnly", -Inf(), 10, "11",
            "11 is not a valid value for field 'Count'. The largest allowed value is 10" }),
    CaseName());

TEST_F(TGermanOrder, LimitsHoldForValuesWrittenInCodeToo)
{
    // The limit also applies to SetAsFloat, not only to typed text. The message prints 100.5 with
    // the plain '.', not the user's comma.
    Quantity().SetMaxValue(100);
    EXPECT_EQ(ErrorOf([&] { Quantity().SetAsFloat(100.5); }),
        "100.5 is not a valid value for field 'Quantity'. The largest allowed value is 100");
    EXPECT_EQ(Quantity().AsFloat(), 1234567.5);
}

struct TYesNoCase : TCase {
    const char* DisplayValues;
    const char* Typed;
    // nullopt means the field must be null after the text is taken.
    std::optional<bool> Expected;
    const char* Error;
};

class YesNoTextTest : public TGermanOrder, public testing::WithParamInterface<TYesNoCase> { };

TEST_P(YesNoTextTest, ShowsAndTakesTheWords)
{
    auto& c = GetParam();
    Paid().SetDisplayValues(c.DisplayValues);
    // The start value is the opposite of the expected one, so a SetText that stored nothing fails
    // the check. A null expectation starts from true.
    Paid().SetAsBoolean(!c.Expected.value_or(false));
    EXPECT_EQ(ErrorOf([&] { Paid().SetText(c.Typed); }), c.Error);
    if (!*c.Error) {
        EXPECT_EQ(Paid().IsNull() ? std::nullopt : std::optional(Paid().AsBoolean()), c.Expected);
    }
}

// With DisplayValues empty, the user's words are matched in any letter case, as are True/False and
// 1/0. A blank text clears the field to null. Once DisplayValues is set, only its two words are
// taken ("no" matches "No"), and the list in the error shrinks to them.
INSTANTIATE_TEST_SUITE_P(Words, YesNoTextTest,
    testing::Values(TYesNoCase { "UsersWord", "", "wahr", true, "" },
        TYesNoCase { "UsersOtherWord", "", "Falsch", false, "" },
        TYesNoCase { "English", "", "TRUE", true, "" }, TYesNoCase { "Digit", "", "0", false, "" },
        TYesNoCase { "Blank", "", " ", std::nullopt, "" },
        TYesNoCase { "NoWord", "", "ja", false,
            "'ja' is not a valid value for field 'Paid'; it takes Wahr, Falsch, True, False, 1 "
            "or 0" },
        TYesNoCase { "DisplayValue", "Yes;No", "no", false, "" },
        TYesNoCase { "DisplayValuesAlone", "Yes;No", "True", false,
            "'True' is not a valid value for field 'Paid'; it takes Yes or No" }),
    CaseName());

TEST_F(TGermanOrder, YesNoShowsItsWordsAndKeepsThePlainText)
{
    // Without DisplayValues, DisplayText takes the TrueText of the settings, while AsString stays
    // "True".
    EXPECT_EQ(Paid().DisplayText(), "Wahr");
    EXPECT_EQ(Paid().AsString(), "True");
    Paid().SetDisplayValues("Ja;Nein");
    // Text also shows the DisplayValues word, and AsString is unaffected.
    EXPECT_EQ(Paid().Text(), "Ja");
    EXPECT_EQ(Paid().AsString(), "True");
    // Each string has only one part, an empty part, more than two parts, or two words that differ
    // only in letter case, and each is refused with the same message.
    for (const char* bad : { "Ja", "Ja;", ";Nein", "Ja;ja", "a;b;c" }) {
        EXPECT_EQ(ErrorOf([&] { Paid().SetDisplayValues(bad); }),
            std::string("'") + bad
                + "' is not a valid DisplayValues for field 'Paid': it takes a text for True and "
                  "another for False, separated by ';'");
    }
    // The refused setters leave the last accepted DisplayValues in place.
    EXPECT_EQ(Paid().DisplayValues(), "Ja;Nein");
}

} // namespace
