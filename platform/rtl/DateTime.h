// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Date-time values as days since 1899-12-30, and their parts.

#pragma once

/// Days since 30 December 1899 00:00:00: the whole part is the date, the fraction
/// the time of day. Before that day the value counts back from it and the time of
/// day is the absolute value of the fraction, so -1.25 is 29 December 1899 06:00.
using TDateTime = double;

/// A date-time split into its calendar date and time of day.
struct TDateTimeParts {
    /// 1 to 9999.
    int Year;
    /// 1 to 12.
    int Month;
    /// 1 to 31.
    int Day;
    /// 0 to 23.
    int Hour;
    /// 0 to 59.
    int Minute;
    /// 0 to 59.
    int Second;
    /// 0 to 999.
    int Millisecond;
};

/// 1 January 0001 00:00:00.000 and 31 December 9999 23:59:59.999.
inline constexpr TDateTime MinDateTime = -693593.0;
/// The last millisecond a date-time can hold.
inline constexpr TDateTime MaxDateTime = 2958465.0 + 86'399'999.0 / 86'400'000.0;

/// Years 1 to 9999.
bool IsValidDate(int year, int month, int day);
/// Hours 0 to 23, minutes and seconds 0 to 59, milliseconds 0 to 999.
bool IsValidTime(int hour, int minute, int second, int millisecond);

/// Raise EConvertError naming the bad value.
TDateTime EncodeDate(int year, int month, int day);
/// The time of day as a fraction of a day; raises EConvertError naming the bad value.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);

/// Adds a time of day to a date, which has to count it backwards before day zero.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

/// Rounds to the nearest millisecond before splitting. Raises EConvertError for a
/// value that is not a number or lies outside the years 1 to 9999.
TDateTimeParts DecodeDateTime(TDateTime value);
