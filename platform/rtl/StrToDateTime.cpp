// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "StrToDateTime.h"

#include "Exception.h"
#include "TrimBlanks.h"

#include <ctime>
#include <optional>
#include <string>

namespace {

// A longer number is rejected before it is added up, so it cannot overflow an int;
// no field needs that many digits.
constexpr int MaxDigits = 9;

struct TNumber {
    int Value;
    int Digits;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The functions below consume what they read from the front of rest.

bool SkipBlanks(std::string_view& rest)
{
    std::size_t blanks = 0;
    while (blanks < rest.size() && IsBlank(rest[blanks]))
        ++blanks;
    rest.remove_prefix(blanks);
    return blanks > 0;
}

bool SkipSeparator(std::string_view& rest, std::string_view separator)
{
    if (!rest.starts_with(separator))
        return false;
    rest.remove_prefix(separator.size());
    return true;
}

std::optional<TNumber> ReadNumber(std::string_view& rest)
{
    int digits = 0;
    while (digits < static_cast<int>(rest.size()) && IsDigit(rest[digits]))
        ++digits;
    if (digits == 0 || digits > MaxDigits)
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < digits; ++i)
        value = value * 10 + (rest[i] - '0');
    rest.remove_prefix(digits);
    return TNumber { value, digits };
}

int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// A year of one or two digits is the nearest one with those last digits in the
// 100 years that start 50 years before the current one.
int FullYear(TNumber year)
{
    if (year.Digits > 2)
        return year.Value;
    const int windowStart = CurrentYear() - 50;
    const int candidate = windowStart - windowStart % 100 + year.Value;
    return candidate < windowStart ? candidate + 100 : candidate;
}

std::optional<TDateTime> ParseDateTime(std::string_view text, const TFormatSettings& settings)
{
    std::string_view rest = TrimBlanks(text);
    TNumber numbers[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !SkipSeparator(rest, settings.DateSeparator))
            return std::nullopt;
        const std::optional<TNumber> number = ReadNumber(rest);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }

    // A first number of more than two digits can only be a year.
    const TDateOrder order = numbers[0].Digits > 2 ? TDateOrder::YearMonthDay : DateOrder(settings);
    TNumber year = numbers[2], month = numbers[1], day = numbers[0];
    if (order == TDateOrder::YearMonthDay) {
        year = numbers[0];
        day = numbers[2];
    } else if (order == TDateOrder::MonthDayYear) {
        month = numbers[0];
        day = numbers[1];
    }
    const int fullYear = FullYear(year);
    if (!IsValidDate(fullYear, month.Value, day.Value))
        return std::nullopt;

    int clock[3] = { 0, 0, 0 };
    if (!rest.empty()) {
        if (!SkipBlanks(rest))
            return std::nullopt;
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !SkipSeparator(rest, settings.TimeSeparator))
                break;
            const std::optional<TNumber> number = ReadNumber(rest);
            if (!number)
                return std::nullopt;
            clock[i] = number->Value;
        }
        if (!rest.empty())
            return std::nullopt;
    }
    if (!IsValidTime(clock[0], clock[1], clock[2], 0))
        return std::nullopt;
    return ComposeDateTime(
        EncodeDate(fullYear, month.Value, day.Value), EncodeTime(clock[0], clock[1], clock[2], 0));
}

} // namespace

TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings)
{
    if (const std::optional<TDateTime> value = ParseDateTime(text, settings))
        return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
}

TDateTime StrToDateTime(std::string_view text)
{
    return StrToDateTime(text, FormatSettings());
}
