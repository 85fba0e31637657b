// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// An order as libpq gives it, each value as text, read as a careful raw
// reader keeps it: numbers parsed, the product inline, the timestamp as
// microseconds; no allocation per row.

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

struct TPgRawOrder {
    std::int64_t Id;
    double Price;
    std::int64_t OrderedMicros;
    char Product[41];
};

namespace PgOrderText {

inline int Digits(const char* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Days from 1970-01-01 to a civil date (Howard Hinnant's days_from_civil).
inline std::int64_t DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

// "YYYY-MM-DD HH:MM:SS[.ffffff]", as PostgreSQL writes a timestamp in ISO style.
inline std::int64_t TimestampMicros(const char* text, int length)
{
    const std::int64_t days
        = DaysFromCivil(Digits(text, 4), Digits(text + 5, 2), Digits(text + 8, 2));
    std::int64_t micros = ((days * 24 + Digits(text + 11, 2)) * 60 + Digits(text + 14, 2)) * 60
        + Digits(text + 17, 2);
    micros *= 1'000'000;
    if (length > 20) {
        int fraction = 0;
        int scale = 1'000'000;
        for (int i = 20; i < length; ++i) {
            fraction = fraction * 10 + (text[i] - '0');
            scale /= 10;
        }
        micros += fraction * scale;
    }
    return micros;
}

} // namespace PgOrderText

// Reads row of result, whose columns are id, product, price, ordered.
inline void ReadPgOrder(const PGresult* result, int row, TPgRawOrder& order)
{
    auto text = [&](int column) { return PQgetvalue(result, row, column); };
    auto length = [&](int column) { return PQgetlength(result, row, column); };
    std::from_chars(text(0), text(0) + length(0), order.Id);
    const auto product = std::min<std::size_t>(static_cast<std::size_t>(length(1)), 40);
    std::memcpy(order.Product, text(1), product);
    order.Product[product] = '\0';
    std::from_chars(text(2), text(2) + length(2), order.Price);
    order.OrderedMicros = PgOrderText::TimestampMicros(text(3), length(3));
}
