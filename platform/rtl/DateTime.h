// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Date-time values as days since 1899-12-30, and their parts.

#pragma once

/// Days since 30 December 1899 00:00:00: the whole part is the date, the fraction
/// the time of day. Before that day the value counts back from it and the time of
/// day is the absolute value of the fraction, so -1.25 is 29 December 1899 06:00.
using TDateTime = double;

struct TDateTimeParts {
    int Year;
    int Month;
    int Day;
    int Hour;
    int Minute;
    int Second;
    int Millisecond;
};

/// 1 January 0001 00:00:00.000 and 31 December 9999 23:59:59.999.
inline constexpr TDateTime MinDateTime = -693593.0;
inline constexpr TDateTime MaxDateTime = 2958465.0 + 86'399'999.0 / 86'400'000.0;

/// Years 1 to 9999.
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second, int millisecond);

/// Raise EConvertError naming the bad value.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);

/// Adds a time of day to a date, which has to count it backwards before day zero.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

/// Rounds to the nearest millisecond before splitting. Raises EConvertError for a
/// value that is not a number or lies outside the years 1 to 9999.
TDateTimeParts DecodeDateTime(TDateTime value);
