// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The separators and date formats that date text is read and written with.

#pragma once

#include <string>

/// How dates and times are written and read. The separators are strings so that a
/// locale's multi-byte UTF-8 separator works.
struct TFormatSettings {
    /// The date's pattern, in FormatDateTime's letters.
    std::string ShortDateFormat;
    /// What "/" stands for in a pattern, and what separates a typed date's numbers.
    std::string DateSeparator;
    /// What ":" stands for in a pattern, and what separates a typed time's numbers.
    std::string TimeSeparator;

    /// "yyyy/MM/dd" with "/" and ":": for text that must read the same whatever
    /// the user's locale.
    static TFormatSettings YearFirst();
};

/// The order in which a date's day, month and year are written.
enum class TDateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

/// The order of the first d, m and y letters of ShortDateFormat, outside quotes.
TDateOrder DateOrder(const TFormatSettings& settings);

/// The program-wide user settings. They start out as TFormatSettings::YearFirst()
/// until the window layer fills them from the system locale.
TFormatSettings& FormatSettings();
