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

// A typed number as T: empty for a blank text. The whole text must be the
// number, and a plus sign may lead, as people type one.
template <class T> TFieldValue ReadNumber(std::string_view text, std::string_view kind)
{
    auto number = TrimBlanks(text);
    if (number.empty())
        return {};
    if (number.size() > 1 && number.front() == '+' && number[1] != '-' && number[1] != '+')
        number.remove_prefix(1);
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
