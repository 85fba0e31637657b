// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/NumericField.h"

#include "classes/Published.h"
#include "rtl/Exception.h"
#include "rtl/TrimBlanks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

// Nearest whole number, halves to the even one; none when it does not fit 32 bits.
std::optional<int> RoundToInteger(double value)
{
    // A whole number, as most are, needs no rounding.
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
        && static_cast<int>(value) == value)
        return static_cast<int>(value);
    double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(rounded);
}

std::string FloatText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The number of a typed text, without its blanks and without the plus sign
// people may type before one.
std::string_view TypedNumber(std::string_view text)
{
    auto number = TrimBlanks(text);
    if (number.size() > 1 && number.front() == '+' && number[1] != '-' && number[1] != '+')
        number.remove_prefix(1);
    return number;
}

// A typed number as T: empty for a blank text. The whole text must be the
// number.
template <class T> TFieldValue ReadNumber(std::string_view text, std::string_view kind)
{
    auto number = TypedNumber(text);
    if (number.empty())
        return {};
    T value {};
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        throw EConvertError(
            "'" + std::string(text) + "' is not a valid " + std::string(kind) + " value");
    return static_cast<double>(value);
}

// Kept out of the check, which every value written goes through, so that the
// check sets up nothing for the message.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseOutOfRange(
    double value, const std::string& fieldName)
{
    throw EConvertError(FloatText(value) + " is not a valid value for field '" + fieldName
        + "'. The allowed range is " + std::to_string(std::numeric_limits<int>::min()) + " to "
        + std::to_string(std::numeric_limits<int>::max()));
}

// 2^63, the first whole number beyond 64 bits.
constexpr double BeyondLargeInt = 9223372036854775808.0;

// A number a large integer field refuses, as its digits where it is whole.
std::string WholeText(double value)
{
    if (value >= -BeyondLargeInt && value < BeyondLargeInt && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    return FloatText(value);
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseBeyondLargeint(
    const std::string& number, const std::string& fieldName)
{
    throw EConvertError(number + " is not a valid value for field '" + fieldName
        + "'. The allowed range is " + std::to_string(-MaxLargeint) + " to "
        + std::to_string(MaxLargeint));
}

} // namespace

const TClassInfo& TNumericField::StaticClassInfo()
{
    static const TClassInfo info = MakeClassInfo<TNumericField, TField>("TNumericField");
    return info;
}

int TNumericField::AsInteger() const
{
    double value = AsFloat();
    auto rounded = RoundToInteger(value);
    if (!rounded)
        throw EConvertError("Value " + FloatText(value) + " of field '" + FieldName()
            + "' does not fit an integer");
    return *rounded;
}

std::int64_t TNumericField::AsLargeInt() const
{
    double value = AsFloat();
    double rounded = std::nearbyint(value);
    if (!(rounded >= -BeyondLargeInt && rounded < BeyondLargeInt))
        throw EConvertError("Value " + FloatText(value) + " of field '" + FieldName()
            + "' does not fit a large integer");
    return static_cast<std::int64_t>(rounded);
}

void TNumericField::SetAsLargeInt(std::int64_t value)
{
    SetValue(static_cast<double>(value));
}

const TClassInfo& TIntegerField::StaticClassInfo()
{
    static const TClassInfo info = MakeClassInfo<TIntegerField, TNumericField>("TIntegerField");
    return info;
}

void TIntegerField::SetAsString(std::string_view text)
{
    SetValue(ReadNumber<long long>(text, "integer"));
}

std::string TIntegerField::GetText(const TFieldValue& value, bool) const
{
    return std::to_string(static_cast<long long>(value.Number()));
}

double TIntegerField::CheckNumber(double value) const
{
    auto rounded = RoundToInteger(value);
    if (!rounded)
        RaiseOutOfRange(value, FieldName());
    return *rounded;
}

const TClassInfo& TLargeintField::StaticClassInfo()
{
    static const TClassInfo info = MakeClassInfo<TLargeintField, TNumericField>("TLargeintField");
    return info;
}

// Checked before the number becomes a double, which would round it.
void TLargeintField::SetAsLargeInt(std::int64_t value)
{
    if (value < -MaxLargeint || value > MaxLargeint)
        RaiseBeyondLargeint(std::to_string(value), FieldName());
    SetValue(static_cast<double>(value));
}

void TLargeintField::SetAsString(std::string_view text)
{
    auto number = TypedNumber(text);
    if (number.empty())
        return Clear();
    long long value = 0;
    const char* last = number.data() + number.size();
    auto [end, error] = std::from_chars(number.data(), last, value);
    // Digits beyond 64 bits are a number still, and beyond the range.
    if (end == last && error == std::errc::result_out_of_range)
        RaiseBeyondLargeint(std::string(number), FieldName());
    if (end != last || error != std::errc())
        throw EConvertError("'" + std::string(text) + "' is not a valid large integer value");
    SetAsLargeInt(value);
}

std::string TLargeintField::GetText(const TFieldValue& value, bool) const
{
    return std::to_string(static_cast<long long>(value.Number()));
}

double TLargeintField::CheckNumber(double value) const
{
    // NaN fails too.
    if (!(value >= -static_cast<double>(MaxLargeint) && value <= static_cast<double>(MaxLargeint)))
        RaiseBeyondLargeint(WholeText(value), FieldName());
    // Through a whole number, so that -0 is kept as 0.
    return static_cast<double>(static_cast<std::int64_t>(std::nearbyint(value)));
}

const TClassInfo& TFloatField::StaticClassInfo()
{
    static const TClassInfo info = MakeClassInfo<TFloatField, TNumericField>("TFloatField");
    return info;
}

void TFloatField::SetAsString(std::string_view text)
{
    SetValue(ReadNumber<double>(text, "floating point"));
}

std::string TFloatField::GetText(const TFieldValue& value, bool) const
{
    return FloatText(value.Number());
}
