// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The separators, formats and words that dates, numbers and yes/no values are
/// read and written with.

#pragma once

#include <string>

/// How dates, times, numbers and yes/no values are written and read. The
/// separators are strings so that a locale's multi-byte UTF-8 separator works.
/// Past the date's three, each has a default that reads the same whatever the
/// user's locale.
struct TFormatSettings {
    /// The date's pattern, in FormatDateTime's letters.
    std::string ShortDateFormat;
    /// What "/" stands for in a pattern, and what separates a typed date's numbers.
    std::string DateSeparator;
    /// What ":" stands for in a pattern, and what separates a typed time's numbers.
    std::string TimeSeparator;

    /// What stands between a number's whole digits and its fraction; "." by default.
    std::string DecimalSeparator { "." };
    /// What groups a shown number's whole digits; empty, the default, for no grouping.
    std::string ThousandSeparator {};
    /// The digits of the group just before the decimal separator; 3 by default.
    int GroupSize { 3 };
    /// The digits of each group before that one: 3 by default, 2 in India.
    int HigherGroupSize { 3 };
    /// The fewest digits the whole part needs beyond GroupSize to be grouped
    /// at all: 1 by default, 2 where 1234 stays whole but 12 345 is grouped.
    int MinimumGroupingDigits { 1 };
    /// What comes before a negative number; "-" by default.
    std::string NegativeSign { "-" };
    /// The locale's zero, a single code point that the other nine digits
    /// follow; "0" by default, "٠" in Egypt.
    std::string ZeroDigit { "0" };
    /// What the pattern letter % shows; "%" by default.
    std::string PercentSign { "%" };
    /// A FormatFloat pattern for amounts of money; "#,##0.00" by default.
    std::string CurrencyFormat { "#,##0.00" };
    /// The words a yes/no value shows as: "True" and "False" by default.
    std::string TrueText { "True" };
    /// See TrueText.
    std::string FalseText { "False" };

    /// "yyyy/MM/dd" with "/" and ":", and the defaults for numbers and
    /// yes/no values: for text that must read the same whatever the user's locale.
    static TFormatSettings YearFirst();
};

/// The order in which a date's day, month and year are written.
enum class TDateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

/// The order of the first d, m and y letters of ShortDateFormat, outside quotes.
TDateOrder DateOrder(const TFormatSettings& settings);

/// The program-wide user settings. They start out as TFormatSettings::YearFirst()
/// until the window layer fills them from the system locale.
TFormatSettings& FormatSettings();
