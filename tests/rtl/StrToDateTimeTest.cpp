// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "rtl/StrToDateTime.h"

#include "../CaseName.h"
#include "rtl/Exception.h"
#include "rtl/FormatDateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

const TFormatSettings YearFirst = TFormatSettings::YearFirst();
// The fields are, in order, the short date format, the date separator and the time separator.
const TFormatSettings DayFirst { "dd.MM.yyyy", ".", ":" };
const TFormatSettings MonthFirst { "M/d/yyyy", "/", ":" };
// The time separator differs from ":", so times must be read with the settings' separator.
const TFormatSettings MonthFirstDash { "M-d-yyyy", "-", "." };
// Both separators take more than one byte in UTF-8, so the reader must match them as whole
// strings, not as single chars.
const TFormatSettings MultiByte { "dd·MM·yyyy", "·", "∶" };

// A TDateTime counts days, so a second is 1/86400 of one; half of it is the tolerance, which makes
// values agree to the nearest second.
constexpr double Second = 1.0 / 86400;

// Date and time are encoded apart and joined; milliseconds are always zero.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, 0));
}

TEST(StrToDateTime, ReadsDatesInTheSettingsOrder)
{
    struct Case {
        const TFormatSettings& Settings;
        const char* Text;
        TDateTime Expected;
    };
    // Day 41807 is 2014/06/17 counted from 1899/12/30, so 17:00 adds 17/24. Before that day zero
    // the fraction counts away from it: 1899/12/29 06:00 is day -1 with 0.25 taken off, giving
    // -1.25.
    const Case cases[] = {
        { YearFirst, "2014/06/17 17:00:00", 41807 + 17.0 / 24 },
        { YearFirst, "2014/6/7", At(2014, 6, 7) },
        { YearFirst, "2014/06/17 17", At(2014, 6, 17, 17) },
        { YearFirst, "2014/06/17 17:05", At(2014, 6, 17, 17, 5) },
        { YearFirst, " \t2014/06/17 \t 17:05:09\t ", At(2014, 6, 17, 17, 5, 9) },
        { YearFirst, "2014/06/17 0:0:0", At(2014, 6, 17) },
        { YearFirst, "2014/06/17 23:59:59", At(2014, 6, 17, 23, 59, 59) },
        { YearFirst, "2000/02/29", At(2000, 2, 29) },
        { YearFirst, "0001/01/01 00:00:00", MinDateTime },
        { YearFirst, "9999/12/31 23:59:59", At(9999, 12, 31, 23, 59, 59) },
        { YearFirst, "1899/12/29 06:00", -1.25 },
        { YearFirst, "0003/01/02", At(3, 1, 2) },
        { YearFirst, "003/1/2", At(3, 1, 2) },
        { DayFirst, "17.06.2014 17:00", At(2014, 6, 17, 17) },
        { DayFirst, "1.2.2003", At(2003, 2, 1) },
        { DayFirst, "01.02.0030", At(30, 2, 1) },
        { MonthFirst, "6/17/2014", At(2014, 6, 17) },
        { MonthFirst, "1/2/2003 8:09", At(2003, 1, 2, 8, 9) },
        { MonthFirstDash, "6-17-2014 17.30.15", At(2014, 6, 17, 17, 30, 15) },
        { MultiByte, "17·06·2014 17∶30", At(2014, 6, 17, 17, 30) },
        // A first number of more than two digits is a year whatever the order.
        { DayFirst, "2014.06.17 17:00:00", At(2014, 6, 17, 17) },
        { MonthFirst, "2003/03/03 00:00:00", At(2003, 3, 3) },
        { MonthFirstDash, "2014-6-17", At(2014, 6, 17) },
        { MultiByte, "2014·06·17", At(2014, 6, 17) },
        // Two-digit years, chosen to stay inside the window around the current year
        // until the 2040s.
        { YearFirst, "14/06/17", At(2014, 6, 17) },
        { DayFirst, "17.06.14", At(2014, 6, 17) },
        { DayFirst, "1.1.5", At(2005, 1, 1) },
        { MonthFirst, "6/17/99", At(1999, 6, 17) },
        { MonthFirstDash, "12-31-30", At(2030, 12, 31) },
    };
    // SCOPED_TRACE puts the text into any failure message, since one loop runs every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_NEAR(StrToDateTime(c.Text, c.Settings), c.Expected, Second / 2);
    }
}

// Each text must raise EConvertError, and the message must quote the text exactly as given,
// surrounding blanks and tabs included.
TEST(StrToDateTime, RejectsAnythingElseQuotingTheText)
{
    struct Case {
        const TFormatSettings& Settings;
        const char* Text;
    };
    const Case cases[] = {
        { YearFirst, "" },
        { YearFirst, "   " },
        { YearFirst, " \t " },
        { YearFirst, "2014-06-17" },
        { YearFirst, "2014/06-17" },
        { DayFirst, "17/06/2014" },
        { YearFirst, "2014/13/01" },
        { YearFirst, "2014/00/01" },
        { YearFirst, "2014/01/00" },
        { YearFirst, "2014/01/32" },
        { YearFirst, "2003/02/30" },
        { YearFirst, "2003/02/29" },
        { YearFirst, "1900/02/29" },
        { YearFirst, "0000/01/01" },
        { YearFirst, "10000/01/01" },
        { MonthFirst, "17/6/2014" },
        { YearFirst, "2014/06/17 24:00" },
        { YearFirst, "2014/06/17 17:60" },
        { YearFirst, "2014/06/17 17:00:60" },
        { YearFirst, "2014/06/17 17:00:00 x" },
        { YearFirst, "2014/06/17 17:00:00:00" },
        { YearFirst, "2014/06/17 17:00:00.5" },
        { YearFirst, "2014/06/17x" },
        { YearFirst, "2014/06/17 x" },
        { YearFirst, "x2014/06/17" },
        { YearFirst, "2014 /06/17" },
        { YearFirst, "2014/ 06/17" },
        { YearFirst, "17:00" },
        { YearFirst, "+2014/06/17" },
        { YearFirst, "-2014/06/17" },
        { YearFirst, "2014/-6/17" },
        { YearFirst, "2014/06/17 +17:00" },
        { MonthFirstDash, "-6-17-2014" },
        { YearFirst, "99999999999999999999/01/01" },
        { YearFirst, "2014/06/4294967313" },
        { YearFirst, "2014/06/17 99999999999999999999" },
        { YearFirst, "2014" },
        { YearFirst, "2014/06" },
        { YearFirst, "2014/06/" },
        { YearFirst, "2014/06/17/" },
        { YearFirst, "2014/06/17 17:" },
        { YearFirst, "2014/06/17 17:00:" },
        { YearFirst, "2014/06/17 :00" },
        { YearFirst, "  2014/13/01\t" },
        { MultiByte, "17·06.2014" },
        { MultiByte, "17\xC2" },
    };
    // A text that reads is reported as a failure. An exception of any other type leaves the loop
    // and fails the whole test.
    for (const Case& c : cases) {
        try {
            StrToDateTime(c.Text, c.Settings);
            ADD_FAILURE() << "read '" << c.Text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(
                error.Message(), "'" + std::string(c.Text) + "' is not a valid date and time");
        }
    }
}

// The program-wide settings are copied when the fixture is built, before the test body, and put
// back in TearDown, so a test that assigns them cannot change later tests.
class StrToDateTimeUserSettings : public testing::Test {
protected:
    void TearDown() override { FormatSettings() = m_saved; }

private:
    TFormatSettings m_saved = FormatSettings();
};

TEST_F(StrToDateTimeUserSettings, UsesTheProgramWideSettings)
{
    // StrToDateTime without settings reads FormatSettings(), so "1.2.2003" is taken as day first
    // here.
    FormatSettings() = DayFirst;
    EXPECT_NEAR(StrToDateTime("1.2.2003 10:00"), At(2003, 2, 1, 10), Second / 2);
}

// Stride is the number of days between checked days. Name comes from TCase and names the instance
// through CaseName and PrintTo.
struct TRoundTrip : TCase {
    TFormatSettings Settings;
    int Stride;
};

// This lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const TRoundTrip& roundTrip, std::ostream* out)
{
    *out << roundTrip.Name;
}

class StrToDateTimeRoundTrip : public testing::TestWithParam<TRoundTrip> { };

// Days of the years 1 to 9999 read back as formatted, with a time of day that moves
// on by 2:11:59 from one day to the next so every hour, minute and second occurs.
TEST_P(StrToDateTimeRoundTrip, ReadsBackFormattedDays)
{
    const TFormatSettings& settings = GetParam().Settings;
    const char* dateSeparator = settings.DateSeparator.c_str();
    const char* timeSeparator = settings.TimeSeparator.c_str();
    // 1899/12/30 is day 0 of a TDateTime, so dayNumber is the day count from it, negative for
    // every earlier day.
    const std::chrono::sys_days dayZero { std::chrono::year { 1899 } / 12 / 30 };
    const std::chrono::sys_days first { std::chrono::year { 1 } / 1 / 1 };
    const std::chrono::sys_days last { std::chrono::year { 9999 } / 12 / 31 };
    int failures = 0;
    // The loop stops after ten failures, so a systematic fault does not flood the output across
    // nearly 3.65 million days.
    for (std::chrono::sys_days day = first; day <= last && failures < 10;
         day += std::chrono::days { GetParam().Stride }) {
        const long long dayNumber = (day - dayZero).count();
        // seconds = (days since 0001/01/01 × 7919) mod 86400. Day 1 gives 7919 s, or 2:11:59, and
        // day 2 gives 15838 s, or 4:23:58. The product is formed in long long because it passes
        // 2^31 after about 271 000 days.
        const int seconds
            = static_cast<int>((dayNumber - (first - dayZero).count()) * 7919 % 86400);
        const TDateTime value = ComposeDateTime(static_cast<double>(dayNumber),
            EncodeTime(seconds / 3600, seconds / 60 % 60, seconds % 60, 0));

        const std::chrono::year_month_day date { day };
        char expected[64];
        // The expected text is built apart from the code under test, from the chrono calendar,
        // with a four-digit year and the settings' separators.
        std::snprintf(expected, sizeof expected, "%04d%s%02u%s%02u %02d%s%02d%s%02d",
            static_cast<int>(date.year()), dateSeparator, static_cast<unsigned>(date.month()),
            dateSeparator, static_cast<unsigned>(date.day()), seconds / 3600, timeSeparator,
            seconds / 60 % 60, timeSeparator, seconds % 60);
        // The "/" and ":" of the pattern stand for the settings' date and time separators, as the
        // expected text shows.
        const std::string text = FormatDateTime("yyyy/MM/dd hh:mm:ss", value, settings);
        if (text != expected) {
            ADD_FAILURE() << "formatted " << value << " as " << text << ", not " << expected;
            ++failures;
        } else if (std::abs(StrToDateTime(text, settings) - value) >= Second / 2) {
            ADD_FAILURE() << "read " << text << " as " << StrToDateTime(text, settings) << ", not "
                          << value;
            ++failures;
        }
    }
}

// Every day under one setting and every 13th under the others keeps the sanitized
// build's run near 20 s instead of over a minute.
INSTANTIATE_TEST_SUITE_P(Settings, StrToDateTimeRoundTrip,
    testing::Values(TRoundTrip { "YearFirst", YearFirst, 1 },
        TRoundTrip { "DayFirst", DayFirst, 13 },
        TRoundTrip { "MonthFirstDash", MonthFirstDash, 13 }),
    CaseName());

} // namespace
