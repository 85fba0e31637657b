// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqlDateTime.h"

#include <chrono>
#include <cmath>

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr sys_days DayZero { std::chrono::year { 1899 } / 12 / 30 };
// The days of the first and of the last date a TDateTime holds.
constexpr auto FirstDay = static_cast<std::int64_t>(MinDateTime);
constexpr auto LastDay = static_cast<std::int64_t>(MaxDateTime);
// SQLite's Julian-day milliseconds of 1899-12-30 00:00: day 2415018.5.
constexpr std::int64_t JulianDayZero = 208'657'598'400'000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads count digits at text[at]; none when any of them is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Days since 1899-12-30 of a valid date in the years 1 to 9999, read from
// "YYYY-MM-DD" at the start of text.
std::optional<std::int64_t> ReadDate(std::string_view text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto year = Digits(text, 0, 4);
    auto month = Digits(text, 5, 2);
    auto day = Digits(text, 8, 2);
    if (!year || !month || !day || !IsValidDate(*year, *month, *day))
        return std::nullopt;
    const year_month_day date { std::chrono::year { *year },
        std::chrono::month(static_cast<unsigned>(*month)),
        std::chrono::day(static_cast<unsigned>(*day)) };
    return (sys_days { date } - DayZero).count();
}

struct TCivil {
    int Year, Month, Day, Hour, Minute, Second;
    std::int64_t Fraction;
};

TCivil Civil(std::int64_t ticks, std::int64_t perDay)
{
    const std::int64_t days = FloorDiv(ticks, perDay);
    std::int64_t rest = ticks - days * perDay;
    const std::int64_t perSecond = perDay / 86'400;
    const year_month_day date { DayZero + std::chrono::days { days } };
    const auto seconds = static_cast<int>(rest / perSecond);
    return { static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
        static_cast<int>(unsigned(date.day())), seconds / 3600, seconds / 60 % 60, seconds % 60,
        rest % perSecond };
}

// Writes value as count digits at out.
char* PutDigits(char* out, std::int64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + count;
}

// "YYYY-MM-DD HH:MM:SS" with the fraction's digits, or "YYYY-MM-DD"; written
// digit by digit, as every change of an apply writes its times.
std::string DateTimeText(const TCivil& c, bool dateOnly, int fractionDigits)
{
    char text[32];
    char* end = PutDigits(text, c.Year, 4);
    *end++ = '-';
    end = PutDigits(end, c.Month, 2);
    *end++ = '-';
    end = PutDigits(end, c.Day, 2);
    if (!dateOnly) {
        *end++ = ' ';
        end = PutDigits(end, c.Hour, 2);
        *end++ = ':';
        end = PutDigits(end, c.Minute, 2);
        *end++ = ':';
        end = PutDigits(end, c.Second, 2);
        *end++ = '.';
        end = PutDigits(end, c.Fraction, fractionDigits);
    }
    return std::string(text, end);
}

} // namespace

TDateTime DateTimeOfTicks(std::int64_t ticks, std::int64_t perDay)
{
    const std::int64_t days = FloorDiv(ticks, perDay);
    const std::int64_t rest = ticks - days * perDay;
    // The time of day is divided as EncodeTime divides it, so that a value read
    // here equals the one a field makes of the same typed time.
    return ComposeDateTime(
        static_cast<double>(days), static_cast<double>(rest) / static_cast<double>(perDay));
}

std::int64_t TicksOfDateTime(TDateTime value, std::int64_t perDay)
{
    const double whole = std::trunc(value);
    // Taking the whole days away is exact; the product is formed wider than a
    // double so that the nearest tick is the one found.
    const long double fraction = std::fabs(value - whole);
    return static_cast<std::int64_t>(whole) * perDay
        + static_cast<std::int64_t>(std::llround(fraction * static_cast<long double>(perDay)));
}

bool TicksInRange(std::int64_t ticks, std::int64_t perDay)
{
    return ticks >= FirstDay * perDay && ticks < (LastDay + 1) * perDay;
}

std::int64_t MicrosecondsOf(TDateTime value)
{
    const std::int64_t millis = TicksOfDateTime(value, MillisecondsPerDay);
    if (DateTimeOfTicks(millis, MillisecondsPerDay) == value)
        return millis * 1000;
    return TicksOfDateTime(value, MicrosecondsPerDay);
}

std::optional<TDateTime> DateTimeOfMicroseconds(std::int64_t micros)
{
    const TDateTime value = DateTimeOfTicks(micros, MicrosecondsPerDay);
    if (MicrosecondsOf(value) != micros)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> SqliteTextMilliseconds(std::string_view text)
{
    auto days = ReadDate(text);
    if (!days)
        return std::nullopt;
    std::int64_t millis = *days * MillisecondsPerDay;
    if (text.size() == 10)
        return millis;
    if (text[10] != ' ' && text[10] != 'T')
        return std::nullopt;
    auto hour = Digits(text, 11, 2);
    auto minute = Digits(text, 14, 2);
    if (text.size() < 16 || text[13] != ':' || !hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    double seconds = 0;
    std::size_t at = 16;
    if (at < text.size()) {
        auto second = Digits(text, 17, 2);
        if (text[at] != ':' || !second || *second > 59)
            return std::nullopt;
        at = 19;
        // The fraction is summed and scaled in doubles, step by step as
        // SQLite's parser does, so that both arrive at the same millisecond.
        double fraction = 0;
        if (at < text.size() && text[at] == '.' && at + 1 < text.size() && IsDigit(text[at + 1])) {
            double scale = 1.0;
            for (++at; at < text.size() && IsDigit(text[at]); ++at) {
                fraction = fraction * 10.0 + static_cast<double>(text[at]) - '0';
                scale *= 10.0;
            }
            fraction /= scale;
        }
        if (at != text.size())
            return std::nullopt;
        seconds = *second + fraction;
    }
    millis
        += *hour * 3'600'000 + *minute * 60'000 + static_cast<std::int64_t>(seconds * 1000 + 0.5);
    return millis;
}

std::optional<std::int64_t> SqliteNumberMilliseconds(double julianDay)
{
    // SQLite's own bounds for a raw day number: day 0 up to the end of 9999.
    if (!(julianDay >= 0.0 && julianDay < 5373484.5))
        return std::nullopt;
    const auto millis = static_cast<std::int64_t>(julianDay * 86400000.0 + 0.5) - JulianDayZero;
    if (!TicksInRange(millis, MillisecondsPerDay))
        return std::nullopt;
    return millis;
}

std::int64_t JulianMilliseconds(std::int64_t milliseconds)
{
    return milliseconds + JulianDayZero;
}

std::string SqliteDateTimeText(std::int64_t milliseconds, bool dateOnly)
{
    return DateTimeText(Civil(milliseconds, MillisecondsPerDay), dateOnly, 3);
}

std::string PgDateTimeText(std::int64_t micros, bool dateOnly)
{
    return DateTimeText(Civil(micros, MicrosecondsPerDay), dateOnly, 6);
}

std::optional<std::int64_t> PgTextMicroseconds(std::string_view text)
{
    auto days = ReadDate(text);
    if (!days)
        return std::nullopt;
    std::int64_t micros = *days * MicrosecondsPerDay;
    if (text.size() == 10)
        return micros;
    auto hour = Digits(text, 11, 2);
    auto minute = Digits(text, 14, 2);
    auto second = Digits(text, 17, 2);
    if (text.size() < 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':' || !hour
        || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    std::int64_t fraction = 0;
    if (text.size() > 19) {
        const std::size_t digits = text.size() - 20;
        if (text[19] != '.' || digits < 1 || digits > 6)
            return std::nullopt;
        auto read = Digits(text, 20, digits);
        if (!read)
            return std::nullopt;
        fraction = *read;
        for (std::size_t i = digits; i < 6; ++i)
            fraction *= 10;
    }
    return micros + ((*hour * 60 + *minute) * 60 + *second) * std::int64_t { 1'000'000 } + fraction;
}
