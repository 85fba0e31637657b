// The user's locale as format settings: Qt's short formats turned into the
// date order, date separator and time separator that dates are written with.

#include "ui/SystemLocale.h"
#include "../CaseName.h"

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
        TLocaleCase { "German", "de_DE", "dd/MM/yy", ".", ":" },
        TLocaleCase { "Japanese", "ja_JP", "yyyy/MM/dd", "/", ":" },
        TLocaleCase { "AmericanEnglish", "en_US", "M/d/yy", "/", ":" },
        TLocaleCase { "Dutch", "nl_NL", "dd/MM/yyyy", "-", ":" },
        TLocaleCase { "Finnish", "fi_FI", "d/M/yyyy", ".", "." },
        // Separators of more than one character, and text after the last number.
        TLocaleCase { "Korean", "ko_KR", "yy/M/d", ". ", ":" },
        TLocaleCase { "Bulgarian", "bg_BG", "d/MM/yy", ".", ":" },
        // Quoted literal text in the time format.
        TLocaleCase { "CanadianFrench", "fr_CA", "yyyy/MM/dd", "-", " h " }),
    CaseName());

} // namespace
