// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "DateTime.h"

#include "Exception.h"
#include "NumberText.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Day zero of TDateTime; dates are day differences from it by sys_days arithmetic, so 1 January
// 1900 encodes as 2.
constexpr sys_days DayZero { std::chrono::year { 1899 } / 12 / 30 };
// Day numbers of the first and last dates a TDateTime may hold; the static_assert ties them to the
// constants the header publishes.
constexpr int FirstDay = (sys_days { std::chrono::year { 1 } / 1 / 1 } - DayZero).count();
constexpr int LastDay = (sys_days { std::chrono::year { 9999 } / 12 / 31 } - DayZero).count();
static_assert(FirstDay == MinDateTime && LastDay == static_cast<int>(MaxDateTime));

constexpr int MillisecondsPerDay = 86'400'000;

[[noreturn]] void RaiseOutsideYears(TDateTime value)
{
    throw EConvertError(
        "Date-time value " + ShortestPlainText(value) + " is outside the years 1 to 9999");
}

} // namespace

bool IsValidDate(int year, int month, int day)
{
    // Checked before building chrono types, which keep only the low byte of a day or month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // ok() rejects a day past its month's end, such as 29 February in a common year or 31 April,
    // which the range checks above let through.
    return year_month_day { std::chrono::year { year }, std::chrono::month(month),
        std::chrono::day(day) }
        .ok();
}

bool IsValidTime(int hour, int minute, int second, int millisecond)
{
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60
        && millisecond >= 0 && millisecond < 1000;
}

TDateTime EncodeDate(int year, int month, int day)
{
    if (!IsValidDate(year, month, day)) {
        char text[80];
        std::snprintf(text, sizeof text, "Invalid date %04d-%02d-%02d", year, month, day);
        throw EConvertError(text);
    }
    const year_month_day date { std::chrono::year { year }, std::chrono::month(month),
        std::chrono::day(day) };
    return (sys_days { date } - DayZero).count();
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (!IsValidTime(hour, minute, second, millisecond)) {
        char text[80];
        std::snprintf(text, sizeof text, "Invalid time %02d:%02d:%02d.%03d", hour, minute, second,
            millisecond);
        throw EConvertError(text);
    }
    // Counts milliseconds in int, at most 86 399 999, then divides as a double: 06:00:00.000 gives
    // 21 600 000 / 86 400 000 = 0.25.
    return (((hour * 60 + minute) * 60 + second) * 1000 + millisecond)
        / static_cast<double>(MillisecondsPerDay);
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    // Before day zero the time has to push the value further from zero: date -1 with time 0.25
    // gives -1.25, whereas adding would give -0.75, which truncates to day 0.
    return date < 0 ? date - time : date + time;
}

TDateTimeParts DecodeDateTime(TDateTime value)
{
    // Written so that NaN fails too; only a value inside the range is converted to int.
    if (!(value > FirstDay - 1 && value < LastDay + 1))
        RaiseOutsideYears(value);
    // trunc rounds toward zero, so a negative value keeps its date in the whole part and its time
    // in the fraction's absolute value.
    const double wholeDays = std::trunc(value);
    int dayNumber = static_cast<int>(wholeDays);
    int milliseconds
        = static_cast<int>(std::round(std::abs(value - wholeDays) * MillisecondsPerDay));
    // A fraction within half a millisecond of a whole day, such as 0.99999999999, rounds to 86 400
    // 000 ms; that is carried into the next day as 00:00.
    if (milliseconds == MillisecondsPerDay) {
        ++dayNumber;
        milliseconds = 0;
    }
    // The carry can pass the last day even though the range check passed, for a value just above
    // MaxDateTime.
    if (dayNumber > LastDay)
        RaiseOutsideYears(value);

    const year_month_day date { DayZero + std::chrono::days { dayNumber } };
    // Example: 45 296 789 ms gives second 45 296, so 12:34:56.789.
    const int second = milliseconds / 1000;
    return { static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
        static_cast<int>(static_cast<unsigned>(date.day())), second / 3600, second / 60 % 60,
        second % 60, milliseconds % 1000 };
}
