// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "../CaseName.h"

#include "rtl/DateTime.h"
#include "sql/SqlDateTime.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <random>

namespace {

// SQLite's own reading of a value, in milliseconds since 1899-12-30, or none
// when julianday() does not read it.
std::optional<std::int64_t> SqliteReads(const QVariant& value)
{
    const QString name = "julianday";
    std::optional<std::int64_t> result;
    {
        // One fixed connection name is reused on every call. The database and query are scoped so
        // they are gone before removeDatabase below drops the connection.
        auto database = QSqlDatabase::addDatabase("QSQLITE", name);
        database.setDatabaseName(":memory:");
        EXPECT_TRUE(database.open());
        QSqlQuery query(database);
        // julianday() gives days, and multiplying by 86400000 gives milliseconds; the constant is
        // 2415018.5 days (1899-12-30) times 86400000, so day zero reads as 0. round() comes before
        // CAST because CAST alone would truncate.
        query.prepare("SELECT CAST(round(julianday(?) * 86400000) AS INTEGER) - 208657598400000");
        query.addBindValue(value);
        EXPECT_TRUE(query.exec());
        // julianday() yields NULL for text it cannot read, which leaves the result empty.
        if (query.next() && !query.isNull(0))
            result = query.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

struct TTextCase : TCase {
    std::string Text;
};

struct SqliteTextTest : testing::TestWithParam<TTextCase> { };

// Whatever the form, what the provider reads must be what julianday() reads,
// since changes find their record by it.
TEST_P(SqliteTextTest, ReadsTheMillisecondSqliteReads)
{
    // Each accepted form must give a value, and that value must match SQLite's to the millisecond,
    // rounding included.
    const auto& text = GetParam().Text;
    auto read = SqliteTextMilliseconds(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read, SqliteReads(QString::fromStdString(text)));
}

// The cases cover each separator and precision, fractions rounded both ways, a round-up that
// crosses midnight, a time before day zero, and both ends of the year range.
INSTANTIATE_TEST_SUITE_P(Forms, SqliteTextTest,
    testing::Values(TTextCase { { "DateAlone" }, "2024-02-29" },
        TTextCase { { "Minutes" }, "2024-02-29 13:45" },
        TTextCase { { "Seconds" }, "2024-02-29 13:45:59" },
        TTextCase { { "Milliseconds" }, "2024-02-29 13:45:59.123" },
        TTextCase { { "TSeparator" }, "2024-02-29T13:45:59.123" },
        TTextCase { { "OneDigit" }, "2000-01-01 00:00:00.5" },
        TTextCase { { "MicrosecondsRoundDown" }, "2000-01-01 00:00:00.123456" },
        TTextCase { { "MicrosecondsRoundUp" }, "2000-01-01 00:00:00.1235" },
        TTextCase { { "ManyDigits" }, "2000-01-01 00:00:07.99949999999999999999" },
        TTextCase { { "LastMillisecondRoundsToNextDay" }, "1999-12-31 23:59:59.9996" },
        TTextCase { { "BeforeDayZero" }, "1899-12-29 06:00:00" },
        TTextCase { { "FirstYear" }, "0001-01-01 00:00:00" },
        TTextCase { { "LastYear" }, "9999-12-31 23:59:59.999" }),
    CaseName());

struct SqliteRefusedTextTest : testing::TestWithParam<TTextCase> { };

// Forms SQLite reads differently from how they read (an overflowing day, a
// zone) or not always the same ("now") are left alone rather than guessed.
TEST_P(SqliteRefusedTextTest, ReadsNoTime)
{
    // A refused form gives no value at all, rather than a best guess.
    EXPECT_EQ(SqliteTextMilliseconds(GetParam().Text), std::nullopt);
}

// Each case breaks one rule of the accepted form: relative text, an impossible day, zones, year 0,
// hour 24, stray spaces or text, a short year, or nothing.
INSTANTIATE_TEST_SUITE_P(Forms, SqliteRefusedTextTest,
    testing::Values(TTextCase { { "Now" }, "now" },
        TTextCase { { "OverflowingDay" }, "2023-02-31" },
        TTextCase { { "Zone" }, "2024-01-01 10:00:00Z" },
        TTextCase { { "Offset" }, "2024-01-01 10:00:00+02:00" },
        TTextCase { { "YearZero" }, "0000-01-01" }, TTextCase { { "Hour24" }, "2024-01-01 24:00" },
        TTextCase { { "TwoSpaces" }, "2024-01-01  10:00" },
        TTextCase { { "LeadingSpace" }, " 2024-01-01" },
        TTextCase { { "TrailingText" }, "2024-01-01 10:00:00 x" },
        TTextCase { { "ShortYear" }, "24-01-01" }, TTextCase { { "Empty" }, "" }),
    CaseName());

TEST(SqliteNumberTest, ReadsAJulianDayAsSqliteDoes)
{
    // 2415018.5 is day zero, 1721425.5 is the first midnight of year 1, and 5373484.49999 is just
    // short of 5373484.5, where SQLite's days end.
    for (double day : { 2415018.5, 2460000.123456789, 1721425.5, 5373484.49999 }) {
        SCOPED_TRACE(day);
        EXPECT_EQ(SqliteNumberMilliseconds(day), SqliteReads(day));
    }
    // Before the year 1, which a date-time cannot hold, and beyond SQLite's days.
    EXPECT_EQ(SqliteNumberMilliseconds(1721424.0), std::nullopt);
    EXPECT_EQ(SqliteNumberMilliseconds(5373484.5), std::nullopt);
    // A negative day number is refused like any other value out of range.
    EXPECT_EQ(SqliteNumberMilliseconds(-1), std::nullopt);
}

// A date-time read from a database equals the one a field makes of the same
// typed date and time, so that an unchanged value compares unchanged.
TEST(DateTimeTicksTest, EqualsTheFieldsOwnDateTimes)
{
    struct TMoment {
        int Year, Month, Day, Hour, Minute, Second, Millisecond;
    };
    // The moments include one before day zero, where the date and time parts of a date-time differ
    // in sign, and both extremes of the year range.
    for (auto m : { TMoment { 2024, 5, 6, 7, 8, 9, 123 }, TMoment { 1899, 12, 29, 6, 0, 0, 0 },
             TMoment { 1, 1, 1, 0, 0, 0, 1 }, TMoment { 9999, 12, 31, 23, 59, 59, 999 } }) {
        const TDateTime typed = ComposeDateTime(EncodeDate(m.Year, m.Month, m.Day),
            EncodeTime(m.Hour, m.Minute, m.Second, m.Millisecond));
        // These are milliseconds since day zero. Each conversion back must equal the typed value
        // exactly, not just approximately.
        const std::int64_t millis = TicksOfDateTime(typed, MillisecondsPerDay);
        SCOPED_TRACE(SqliteDateTimeText(millis, false));
        EXPECT_EQ(DateTimeOfTicks(millis, MillisecondsPerDay), typed);
        // Scaling by 1000 must land on the same date-time as reading milliseconds directly.
        EXPECT_EQ(DateTimeOfMicroseconds(millis * 1000), typed);
        EXPECT_EQ(MicrosecondsOf(typed), millis * 1000);
    }
}

TEST(DateTimeTicksTest, WritesTheTextsTheDatabasesRead)
{
    const TDateTime before = ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 5));
    EXPECT_EQ(SqliteDateTimeText(TicksOfDateTime(before, MillisecondsPerDay), false),
        "1899-12-29 06:00:00.005");
    // PostgreSQL text always carries six fraction digits, so 5 ms becomes .005000.
    EXPECT_EQ(PgDateTimeText(MicrosecondsOf(before), false), "1899-12-29 06:00:00.005000");
    // With the date-only flag set, the time part is left out.
    EXPECT_EQ(PgDateTimeText(MicrosecondsOf(EncodeDate(2024, 2, 29)), true), "2024-02-29");
    const TDateTime first = ComposeDateTime(EncodeDate(1, 1, 1), EncodeTime(0, 0, 0, 1));
    EXPECT_EQ(SqliteDateTimeText(TicksOfDateTime(first, MillisecondsPerDay), false),
        "0001-01-01 00:00:00.001");
    const TDateTime last = ComposeDateTime(EncodeDate(9999, 12, 31), EncodeTime(23, 59, 59, 999));
    EXPECT_EQ(PgDateTimeText(MicrosecondsOf(last), false), "9999-12-31 23:59:59.999000");
    EXPECT_EQ(SqliteDateTimeText(TicksOfDateTime(last, MillisecondsPerDay), true), "9999-12-31");
    // PostgreSQL's reader accepts the three-digit fraction SQLite writes and gives the same
    // microseconds.
    EXPECT_EQ(PgTextMicroseconds("1899-12-29 06:00:00.005"), MicrosecondsOf(before));
}

// PostgreSQL keeps microseconds; a date-time holds them exactly until 2079,
// and every whole millisecond up to the year 9999.
TEST(DateTimeTicksTest, HoldsPostgresMicrosecondsExactlyOrRefusesThem)
{
    // A fixed seed keeps every run on the same values, so a failure can be repeated.
    std::mt19937_64 random(7);
    const std::int64_t day1900 = 1 * MicrosecondsPerDay;
    const std::int64_t day2079 = 65535 * MicrosecondsPerDay;
    // This window runs from day 1 to day 65535, where every microsecond must survive the round
    // trip.
    std::uniform_int_distribution<std::int64_t> near(day1900, day2079);
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t micros = near(random);
        auto value = DateTimeOfMicroseconds(micros);
        ASSERT_TRUE(value.has_value()) << PgDateTimeText(micros, false);
        ASSERT_EQ(MicrosecondsOf(*value), micros);
    }
    // Day -693593 is 0001-01-01, and 2958466 days less one millisecond is the last millisecond of
    // 9999-12-31. Only whole milliseconds are drawn here.
    std::uniform_int_distribution<std::int64_t> anyMillisecond(
        -693593 * MillisecondsPerDay, 2958466 * MillisecondsPerDay - 1);
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t micros = anyMillisecond(random) * 1000;
        auto value = DateTimeOfMicroseconds(micros);
        ASSERT_TRUE(value.has_value()) << PgDateTimeText(micros, false);
        ASSERT_EQ(MicrosecondsOf(*value), micros);
    }
    // In the year 9000 a day count's last bit is 5 microseconds wide.
    const std::int64_t late = 2557387 * MicrosecondsPerDay + 1;
    // A single microsecond past midnight cannot be held there, so it is refused rather than
    // rounded.
    EXPECT_EQ(DateTimeOfMicroseconds(late), std::nullopt) << PgDateTimeText(late, false);
}

TEST(DateTimeTicksTest, ReadsOnlyPostgresIsoTexts)
{
    // A full text must equal its date plus the time, counted in microseconds: 7:08:09 is 25689
    // seconds.
    EXPECT_EQ(PgTextMicroseconds("2024-05-06 07:08:09.123456"),
        PgTextMicroseconds("2024-05-06").value() + ((7 * 60 + 8) * 60 + 9) * 1'000'000LL + 123456);
    // A short fraction counts as if padded with zeros, so .5 means 500000 microseconds.
    EXPECT_EQ(PgTextMicroseconds("2024-05-06 07:08:09.5"),
        PgTextMicroseconds("2024-05-06 07:08:09.500000"));
    // Refused forms are infinities, BC dates, five-digit years, a seventh fraction digit, missing
    // seconds, the T separator and an offset.
    for (const char* text :
        { "infinity", "-infinity", "0044-03-15 BC", "10000-01-01", "2024-05-06 07:08:09.1234567",
            "2024-05-06 07:08", "2024-05-06T07:08:09", "2024-05-06 07:08:09+02" })
        EXPECT_EQ(PgTextMicroseconds(text), std::nullopt) << text;
}

} // namespace
