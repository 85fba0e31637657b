// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Numbers written without a pattern and read back, with the defaults that
// read the same in every locale. The texts of real locales are tested with
// Qt's locale data, in tests/ui.

#include "rtl/NumberText.h"
#include "rtl/PlainNumber.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

const TFormatSettings Plain = TFormatSettings::YearFirst();

TEST(FloatToStr, WritesDigitsOrAnExponentAsPercentGDoes)
{
    struct TWritten {
        double Value;
        int Precision;
        const char* Expected;
    };
    const TWritten cases[] = {
        { 1234567.5, 15, "1234567.5" },
        { 0.1 + 0.2, 15, "0.3" },
        { 0.1 + 0.2, 0, "0.30000000000000004" },
        { 1e20, 15, "1e+20" },
        { 123456789012345680000.0, 0, "1.2345678901234568e+20" },
        { 12345678901234568.0, 0, "12345678901234568" },
        { 0.0001, 0, "0.0001" },
        { 0.00001, 15, "1e-05" },
        { 5e-324, 0, "5e-324" },
        { 123456, 4, "1.235e+05" },
        { -0.0, 0, "-0" },
        { 0, 15, "0" },
        { std::numeric_limits<double>::quiet_NaN(), 15, "NAN" },
        { -std::numeric_limits<double>::infinity(), 15, "-INF" },
    };
    for (auto& c : cases)
        EXPECT_EQ(FloatToStr(c.Value, c.Precision, TDigitGrouping::Grouped, Plain), c.Expected)
            << c.Value;
}

TEST(PlainNumber, ReadsTheDefaultsAsFromCharsDoes)
{
    struct TRead {
        const char* Text;
        std::optional<std::string> Expected;
    };
    const TRead cases[] = {
        { " -2.5e3 ", "-2.5e3" },
        { "+5", "5" },
        { "", "" },
        { "  ", "" },
        { ".5", "0.5" },
        { "5.", "5" },
        { "1E-7", "1e-7" },
        { "-inf", "-inf" },
        { "NaN", "nan" },
        { "2,5", std::nullopt },
        { "1,234", std::nullopt },
        { "+-5", std::nullopt },
        { "-", std::nullopt },
        { "1e", std::nullopt },
        { "12abc", std::nullopt },
        { "\xff", std::nullopt },
    };
    for (auto& c : cases)
        EXPECT_EQ(PlainNumber(c.Text, Plain), c.Expected) << c.Text;
}

// Bit patterns spread over the whole range of doubles, each written with
// the fewest digits and read back.
TEST(FloatToStr, TheFewestDigitsReadBackBitForBit)
{
    std::uint64_t bits = 0x9E3779B97F4A7C15;
    for (int i = 0; i < 20000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        auto text = FloatToStr(value, 0, TDigitGrouping::Ungrouped, Plain);
        auto plain = PlainNumber(text, Plain);
        ASSERT_TRUE(plain) << text;
        double read = 0;
        std::from_chars(plain->data(), plain->data() + plain->size(), read);
        std::uint64_t readBits;
        std::memcpy(&readBits, &read, sizeof readBits);
        ASSERT_EQ(readBits, bits) << text;
    }
}

} // namespace
