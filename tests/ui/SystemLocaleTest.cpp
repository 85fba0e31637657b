// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The user's locale as format settings: Qt's short formats turned into the
// date order, date separator and time separator that dates are written with.

#include "ui/SystemLocale.h"
#include "../CaseName.h"
#include "../dbclient/TestTable.h"

#include "../ErrorOf.h"

#include "db/NumericField.h"
#include "rtl/DateTime.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct TLocaleCase : TCase {
    std::string Locale;
    std::string ShortDateFormat;
    std::string DateSeparator;
    std::string TimeSeparator;
};

class SystemLocaleTest : public testing::TestWithParam<TLocaleCase> { };

TEST_P(SystemLocaleTest, ShortFormatsGiveTheSettings)
{
    auto settings = FormatSettingsOf(QLocale(QString::fromStdString(GetParam().Locale)));
    EXPECT_EQ(settings.ShortDateFormat, GetParam().ShortDateFormat);
    EXPECT_EQ(settings.DateSeparator, GetParam().DateSeparator);
    EXPECT_EQ(settings.TimeSeparator, GetParam().TimeSeparator);
}

INSTANTIATE_TEST_SUITE_P(Locales, SystemLocaleTest,
    testing::Values(
        // No locale chosen: the form the program's own dates are written in.
        TLocaleCase { "C", "C", "yyyy/MM/dd", "/", ":" },
        TLocaleCase { "POSIX", "POSIX", "yyyy/MM/dd", "/", ":" },
        TLocaleCase { "German", "de_DE", "dd/MM/yyyy", ".", ":" },
        TLocaleCase { "Japanese", "ja_JP", "yyyy/MM/dd", "/", ":" },
        TLocaleCase { "AmericanEnglish", "en_US", "M/d/yyyy", "/", ":" },
        TLocaleCase { "Dutch", "nl_NL", "dd/MM/yyyy", "-", ":" },
        TLocaleCase { "Finnish", "fi_FI", "d/M/yyyy", ".", "." },
        // Separators of more than one character, and text after the last number.
        TLocaleCase { "Korean", "ko_KR", "yyyy/M/d", ". ", ":" },
        TLocaleCase { "Bulgarian", "bg_BG", "d/MM/yyyy", ".", ":" },
        // Quoted literal text in the time format.
        TLocaleCase { "CanadianFrench", "fr_CA", "yyyy/MM/dd", "-", " h " }),
    CaseName());

class LocaleDatesTest : public testing::Test {
protected:
    void TearDown() override { FormatSettings() = m_saved; }

private:
    TFormatSettings m_saved { FormatSettings() };
};

// A date field without OnGetText is edited in the short date format, so in no
// locale may typing back what it shows move the date to another century.
TEST_F(LocaleDatesTest, EveryLocaleReadsBackTheDateTextItWrites)
{
    const TDateTime values[] = {
        ComposeDateTime(EncodeDate(1, 1, 1), EncodeTime(0, 0, 1, 0)),
        ComposeDateTime(EncodeDate(1899, 12, 30), EncodeTime(12, 30, 0, 0)),
        ComposeDateTime(EncodeDate(9999, 12, 31), EncodeTime(23, 59, 59, 0)),
    };
    TTestTable t;
    t.Table->AppendRecord({ 0.0, 0.0 });
    t.Table->Edit();
    auto& date = t.Date1();
    const auto locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& locale : locales) {
        FormatSettings() = FormatSettingsOf(locale);
        for (TDateTime value : values) {
            date.SetAsDateTime(value);
            const std::string text = date.Text();
            date.Clear();
            date.SetText(text);
            EXPECT_EQ(date.AsDateTime(), value) << locale.name().toStdString() << ": '" << text
                                                << "' in " << FormatSettings().ShortDateFormat;
        }
    }
}

// A float and an integer field, being edited, under a locale's settings.
class LocaleNumbersTest : public testing::Test {
protected:
    LocaleNumbersTest()
    {
        Table.SetName("Orders");
        Table.SetFieldDefs(
            { { "Quantity", TFieldType::ftFloat }, { "Count", TFieldType::ftInteger } });
        Table.CreateDataSet();
        Table.AppendRecord({ 0.0, 0 });
        Table.Edit();
    }
    ~LocaleNumbersTest() override { FormatSettings() = m_saved; }

    TField& Quantity() { return Table.FieldByName("Quantity"); }
    TField& Count() { return Table.FieldByName("Count"); }

    TClientDataSet Table { nullptr };

private:
    TFormatSettings m_saved { FormatSettings() };
};

struct TNumberLocaleCase : TCase {
    std::string Locale;
    // 1234567.5 and -1234567 shown, and 1234567.5 for editing.
    std::string Shown;
    std::string ShownNegative;
    std::string Edited;
    // Typed texts that give 1234.5, and ones that are no number there.
    std::vector<std::string> Taken;
    std::vector<std::string> Refused;
    std::string Currency;
};

class LocaleNumberTextTest : public LocaleNumbersTest,
                             public testing::WithParamInterface<TNumberLocaleCase> { };

TEST_P(LocaleNumberTextTest, ShowsEditsAndTakesTheLocalesNumbers)
{
    auto& c = GetParam();
    FormatSettings() = FormatSettingsOf(QLocale(QString::fromStdString(c.Locale)));
    Quantity().SetAsFloat(1234567.5);
    Count().SetAsInteger(-1234567);
    EXPECT_EQ(Quantity().DisplayText(), c.Shown);
    EXPECT_EQ(Count().DisplayText(), c.ShownNegative);
    EXPECT_EQ(Quantity().Text(), c.Edited);
    Quantity().SetText(Quantity().Text());
    EXPECT_EQ(Quantity().AsFloat(), 1234567.5);
    for (const auto& typed : c.Taken) {
        Quantity().SetText(typed);
        EXPECT_EQ(Quantity().AsFloat(), 1234.5) << typed;
    }
    for (const auto& typed : c.Refused) {
        EXPECT_EQ(ErrorOf([&] { Quantity().SetText(typed); }),
            "'" + typed + "' is not a valid floating point value for field 'Quantity'");
    }
    dynamic_cast<TFloatField&>(Quantity()).SetCurrency(true);
    Quantity().SetAsFloat(-1234.5);
    EXPECT_EQ(Quantity().DisplayText(), c.Currency);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleNumberTextTest,
    testing::Values(
        // No locale chosen: the plain form, ungrouped.
        TNumberLocaleCase { "C", "C", "1234567.5", "-1234567", "1234567.5",
            { "1234.5", " +1234.50 " }, { "1,234.5", "1234,5" }, "-1234.50" },
        TNumberLocaleCase { "AmericanEnglish", "en_US", "1,234,567.5", "-1,234,567", "1234567.5",
            { "1,234.5", "1234.5" }, { "1234,5", "12,34.5", "1.234,5" }, "($1,234.50)" },
        TNumberLocaleCase { "German", "de_DE", "1.234.567,5", "-1.234.567", "1234567,5",
            { "1.234,5", "1234,5", "1234,50" }, { "1234.5", "1.23,5", "1,234.5" },
            "-1.234,50\u00A0€" },
        // A narrow no-break space groups, and any space is taken for it.
        TNumberLocaleCase { "French", "fr_FR", "1\u202F234\u202F567,5", "-1\u202F234\u202F567",
            "1234567,5", { "1 234,5", "1\u202F234,5", "1\u00A0234,50" }, { "1234.5", "12 34,5" },
            "(1\u202F234,50\u00A0€)" },
        TNumberLocaleCase { "Finnish", "fi_FI", "1\u00A0234\u00A0567,5",
            "\u22121\u00A0234\u00A0567", "1234567,5", { "1 234,5", "1234,5" }, { "1234.5" },
            "\u22121\u00A0234,50\u00A0€" },
        // Groups of two beyond the first three.
        TNumberLocaleCase { "Indian", "hi_IN", "12,34,567.5", "-12,34,567", "1234567.5",
            { "1,234.5", "1234.5" }, { "1,23,4.5", "12,345,67.5" }, "₹-1,234.50" },
        // Arabic-Indic digits shown; they and ASCII digits are taken, and
        // "." as well as the Arabic decimal separator.
        TNumberLocaleCase { "EgyptianArabic", "ar_EG", "١٬٢٣٤٬٥٦٧٫٥", "\u061C-١٬٢٣٤٬٥٦٧",
            "١٢٣٤٥٦٧٫٥", { "١٬٢٣٤٫٥", "1234.5", "1٬234٫5" }, { "1,234.5" },
            "\u061C-١٬٢٣٤٫٥٠\u00A0ج.م.\u200F" }),
    CaseName());

// Whatever the user's locale, a float shown for editing and typed back as
// it is comes back as the same double, bit for bit; a grouped one shown for
// display comes back too.
TEST_F(LocaleNumbersTest, EveryLocaleReadsBackTheFloatTextItEdits)
{
    std::vector<double> values { 0.1 + 0.2, -0.0, 1e-300, 5e-324, 1.7976931348623157e308,
        123456789012345680000.0, 1234567.5, -42 };
    std::uint64_t bits = 0x9E3779B97F4A7C15;
    while (values.size() < 64) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        if (std::isfinite(std::bit_cast<double>(bits)))
            values.push_back(std::bit_cast<double>(bits));
    }
    const auto locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& locale : locales) {
        FormatSettings() = FormatSettingsOf(locale);
        for (double value : values) {
            Quantity().SetAsFloat(value);
            const auto text = Quantity().Text();
            Quantity().Clear();
            Quantity().SetText(text);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(Quantity().AsFloat()),
                std::bit_cast<std::uint64_t>(value))
                << locale.name().toStdString() << ": '" << text << "'";
        }
        // The text for display, grouped, reads back too.
        Quantity().SetAsFloat(-1234567.5);
        Quantity().SetText(Quantity().DisplayText());
        EXPECT_EQ(Quantity().AsFloat(), -1234567.5) << locale.name().toStdString();
    }
}

} // namespace
