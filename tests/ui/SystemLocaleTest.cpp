// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The user's locale as format settings: Qt's short formats turned into the
// date order, date separator and time separator that dates are written with.

#include "ui/SystemLocale.h"
#include "../CaseName.h"
#include "../dbclient/TestTable.h"

#include "rtl/DateTime.h"

#include <QLocale>

#include <gtest/gtest.h>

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

} // namespace
