// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// A finite double as decimal digits, so that it can be rounded and laid out
// in any form without going through the C library, whose locale may be the
// user's.
struct TDecimal {
    bool Negative { false };
    // The significant digits in ASCII, without leading or trailing zeros;
    // empty for zero.
    std::string Digits;
    // How many digits stand before the decimal point: 7 for 1234567.5, 0 for
    // 0.5, -3 for 0.0001.
    int PointAt { 0 };
};

// The fewest digits that read back as value.
TDecimal ShortestDecimal(double value);
// value rounded to that many significant digits.
TDecimal SignificantDecimal(double value, int digits);
// Rounds to fractionDigits after the point, halves away from zero. Rounding
// the shortest digits rounds the number as it is written, so 2.675 gives 2.68.
void RoundDecimal(TDecimal& decimal, int fractionDigits);
// The digits before the point; empty below 1.
std::string WholeDigits(const TDecimal& decimal);
// The first count digits after the point, with zeros where there are none.
std::string FractionDigits(const TDecimal& decimal, int count);
