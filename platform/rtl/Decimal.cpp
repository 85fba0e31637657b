// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "rtl/Decimal.h"

#include <charconv>
#include <string_view>

namespace {

// Dropping leading zeros moves the point left by as many places, so "0012" with PointAt 3 (1.2)
// becomes "12" with PointAt 1; trailing zeros change no value. All zeros become empty digits and
// PointAt 0, the form of zero.
void Trim(TDecimal& decimal)
{
    auto& digits = decimal.Digits;
    auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits.clear();
        decimal.PointAt = 0;
        return;
    }
    digits.erase(0, first);
    decimal.PointAt -= static_cast<int>(first);
    digits.erase(digits.find_last_not_of('0') + 1);
}

// to_chars' scientific form, "-1.2345675e+06", as digits and a point.
TDecimal FromScientific(std::string_view text)
{
    TDecimal decimal;
    if (text.front() == '-') {
        decimal.Negative = true;
        text.remove_prefix(1);
    }
    // The mantissa has one digit before its point, so exponent e gives PointAt e + 1: "1.25e-02"
    // gives digits 125 and PointAt -1, that is 0.0125.
    auto e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.')
            decimal.Digits += c;
    }
    auto exponent = text.substr(e + 1);
    bool negative = exponent.front() == '-';
    int power = 0;
    // The exponent's first character is its sign, which to_chars writes in scientific form, so
    // parsing starts after it.
    std::from_chars(exponent.data() + 1, exponent.data() + exponent.size(), power);
    decimal.PointAt = (negative ? -power : power) + 1;
    Trim(decimal);
    return decimal;
}

} // namespace

TDecimal ShortestDecimal(double value)
{
    char text[64];
    // Scientific form without a precision gives the fewest digits that read back as the same
    // double.
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    return FromScientific({ text, static_cast<std::size_t>(end - text) });
}

TDecimal SignificantDecimal(double value, int digits)
{
    char text[64];
    // The precision counts digits after the mantissa's point, so digits - 1 of them plus the one
    // before it make digits significant ones.
    auto end
        = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1)
              .ptr;
    return FromScientific({ text, static_cast<std::size_t>(end - text) });
}

void RoundDecimal(TDecimal& decimal, int fractionDigits)
{
    auto& digits = decimal.Digits;
    // keep is how many digits stay; in long so that a large PointAt plus fractionDigits cannot
    // overflow int.
    long keep = static_cast<long>(decimal.PointAt) + fractionDigits;
    if (keep >= static_cast<long>(digits.size()))
        return;
    // Every digit lies more than one place past the last kept one, so the value rounds to zero;
    // keep 0 still rounds, 0.005 to two places giving 0.01.
    if (keep < 0) {
        digits.clear();
        decimal.PointAt = 0;
        return;
    }
    // The digits are the magnitude, so rounding up on the first dropped digit rounds halves away
    // from zero.
    bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        auto i = digits.size();
        // Carry: 9.96 to one place keeps "99", which becomes "00", then "100" with PointAt 2, and
        // Trim leaves "1", that is 10.
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            ++decimal.PointAt;
        } else {
            ++digits[i - 1];
        }
    }
    Trim(decimal);
}

std::string WholeDigits(const TDecimal& decimal)
{
    if (decimal.PointAt <= 0)
        return {};
    auto whole = decimal.Digits.substr(0, static_cast<std::size_t>(decimal.PointAt));
    // Digits that end before the point are padded: "12" with PointAt 4 gives "1200".
    whole.resize(static_cast<std::size_t>(decimal.PointAt), '0');
    return whole;
}

std::string FractionDigits(const TDecimal& decimal, int count)
{
    std::string fraction;
    for (int k = 0; k < count; ++k) {
        // at is negative for the zeros between the point and the first digit, which are written as
        // '0'.
        long at = static_cast<long>(decimal.PointAt) + k;
        bool inside = at >= 0 && at < static_cast<long>(decimal.Digits.size());
        fraction += inside ? decimal.Digits[static_cast<std::size_t>(at)] : '0';
    }
    return fraction;
}
