// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// Date-times between the table's TDateTime (days since 1899-12-30) and the
// databases' own forms, as whole ticks since 1899-12-30 00:00: milliseconds
// for SQLite, whose date functions keep no finer time, and microseconds for
// PostgreSQL's timestamps. No time zone is applied anywhere.

#include "rtl/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::int64_t MillisecondsPerDay = 86'400'000;
inline constexpr std::int64_t MicrosecondsPerDay = 86'400'000'000;

// The date-time of a tick count; ticks are perDay to a day.
TDateTime DateTimeOfTicks(std::int64_t ticks, std::int64_t perDay);
// The tick nearest to a date-time in the years 1 to 9999.
std::int64_t TicksOfDateTime(TDateTime value, std::int64_t perDay);
// True when the ticks lie in the years 1 to 9999.
bool TicksInRange(std::int64_t ticks, std::int64_t perDay);

// PostgreSQL's microseconds for a date-time: a value that is a whole
// millisecond stays one, so that what was fetched goes back as it came.
std::int64_t MicrosecondsOf(TDateTime value);
// The date-time of PostgreSQL's microseconds, or none when the date-time
// cannot hold them exactly (a time finer than it keeps at that date).
std::optional<TDateTime> DateTimeOfMicroseconds(std::int64_t micros);

// SQLite's milliseconds for a text in the forms SQLite itself writes:
// "YYYY-MM-DD", followed by " HH:MM", ":SS" and ".fraction" (or "T" for the
// space), computed as SQLite's julianday() does. None for anything else.
std::optional<std::int64_t> SqliteTextMilliseconds(std::string_view text);
// SQLite's milliseconds for a number, which its date functions read as a
// Julian day number. None outside the years SQLite's dates cover.
std::optional<std::int64_t> SqliteNumberMilliseconds(double julianDay);
// SQLite's Julian-day milliseconds (julianday() * 86400000) of a tick count.
std::int64_t JulianMilliseconds(std::int64_t milliseconds);

// "YYYY-MM-DD HH:MM:SS.mmm", or "YYYY-MM-DD" for a date alone.
std::string SqliteDateTimeText(std::int64_t milliseconds, bool dateOnly);
// "YYYY-MM-DD HH:MM:SS.uuuuuu", or "YYYY-MM-DD" for a date alone.
std::string PgDateTimeText(std::int64_t micros, bool dateOnly);
// PostgreSQL's ISO text of a date or timestamp: "YYYY-MM-DD[ HH:MM:SS[.f]]",
// as microseconds; none for any other text (BC, infinity, five-digit years).
std::optional<std::int64_t> PgTextMicroseconds(std::string_view text);
