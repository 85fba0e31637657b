// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

// As the cases show, only the first of the letters d, m and y, in either case, decides the order.
// "d/y/m" counts as day first, "yyyy" as year first, and a format with none of them, such as the
// empty one, as month first. Letters inside single or double quotes are skipped, and a quote left
// open does not change a result that an earlier letter already set.
TEST(DateOrder, FollowsTheFirstDayMonthAndYearLetters)
{
    struct Case {
        const char* ShortDateFormat;
        TDateOrder Expected;
    };
    const Case cases[] = {
        { "yyyy/MM/dd", TDateOrder::YearMonthDay },
        { "dd.MM.yyyy", TDateOrder::DayMonthYear },
        { "M/d/yyyy", TDateOrder::MonthDayYear },
        { "YYYY-mm-DD", TDateOrder::YearMonthDay },
        { "D.M.Y", TDateOrder::DayMonthYear },
        { "d/y/m", TDateOrder::DayMonthYear },
        { "m/y/d", TDateOrder::MonthDayYear },
        { "yyyy", TDateOrder::YearMonthDay },
        { "", TDateOrder::MonthDayYear },
        // Quoted text is not a specifier: "day" and "year" hold all three letters.
        { "'day' M/d/yyyy", TDateOrder::MonthDayYear },
        { "\"year\" dd.MM.yyyy", TDateOrder::DayMonthYear },
        { "\"it's\" yyyy/MM/dd", TDateOrder::YearMonthDay },
        { "d/M 'yyyy", TDateOrder::DayMonthYear },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateOrder({ c.ShortDateFormat, "/", ":" }), c.Expected) << c.ShortDateFormat;
}

TEST(FormatSettings, StartsOutAsTheYearFirstSettings)
{
    // YearFirst() gives a fresh value each time; the checks below pin it to "yyyy/MM/dd" with "/"
    // and ":".
    const TFormatSettings yearFirst = TFormatSettings::YearFirst();
    EXPECT_EQ(yearFirst.ShortDateFormat, "yyyy/MM/dd");
    EXPECT_EQ(yearFirst.DateSeparator, "/");
    EXPECT_EQ(yearFirst.TimeSeparator, ":");

    // FormatSettings() hands out a reference to the program-wide settings, which hold the
    // year-first values until something assigns to them.
    const TFormatSettings& user = FormatSettings();
    EXPECT_EQ(user.ShortDateFormat, yearFirst.ShortDateFormat);
    EXPECT_EQ(user.DateSeparator, yearFirst.DateSeparator);
    EXPECT_EQ(user.TimeSeparator, yearFirst.TimeSeparator);
    // Both calls give one and the same object, so an assignment through the reference is seen by
    // every later caller, as StrToDateTimeUserSettings relies on.
    EXPECT_EQ(&FormatSettings(), &user);
}

} // namespace
