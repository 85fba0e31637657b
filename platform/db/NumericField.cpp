// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/NumericField.h"

#include "classes/Published.h"
#include "rtl/Exception.h"
#include "rtl/FormatFloat.h"
#include "rtl/NumberText.h"
#include "rtl/PlainNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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
    // Only a fraction or a number beyond int gets here. nearbyint rounds by the current rounding
    // mode, which by default is to nearest with halves to the even one, so 2.5 gives 2 and 3.5
    // gives 4.
    double rounded = std::nearbyint(value);
    // Written as a negated range so that NaN, which fails every comparison, also gives none;
    // 2147483647.6 rounds to 2147483648, just past the maximum, and gives none too.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(rounded);
}

// What AsString writes and SetAsString reads: the same in every locale.
const TFormatSettings& PlainSettings()
{
    // Built once on first use and shared by every field, so AsString text does not depend on the
    // user's settings.
    static const TFormatSettings settings = TFormatSettings::YearFirst();
    return settings;
}

// A number in an error message, as code writes it.
std::string FloatText(double value)
{
    // No grouping and the fixed settings, so a number in a message reads the same in every locale.
    return FloatToStr(value, 15, TDigitGrouping::Ungrouped, PlainSettings());
}

// A whole number's own text: grouped for display, not for editing.
std::string WholeNumberText(double value, bool displayText, const TFormatSettings& settings)
{
    // The integer kinds store only whole numbers within MaxLargeint of 0, so the cast to 64 bits
    // drops nothing.
    return IntToStr(static_cast<std::int64_t>(value),
        displayText ? TDigitGrouping::Grouped : TDigitGrouping::Ungrouped, settings);
}

// The number that all of plain is, as std::from_chars reads it; none when
// it is not one.
template <class T> std::optional<T> ReadPlain(std::string_view plain)
{
    T value {};
    // Both a parse error and leftover characters give none: "12x" stops at 'x', and
    // "99999999999999999999" read as long long is out of range.
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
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
    // The bounds keep the cast defined: 1e16 gives "10000000000000000", while 3.5, 1e19, infinity
    // and NaN fall through to FloatText.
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

[[noreturn, gnu::cold, gnu::noinline]] void RaiseOutsideLimits(
    double value, double minValue, double maxValue, const std::string& fieldName)
{
    std::string allowed;
    // An infinite limit means no limit on that side, so only the finite one is named; with
    // MaxValue 10 alone the message states the largest allowed value, 10.
    if (std::isinf(minValue))
        allowed = "The largest allowed value is " + FloatText(maxValue);
    else if (std::isinf(maxValue))
        allowed = "The smallest allowed value is " + FloatText(minValue);
    else
        allowed = "The allowed range is " + FloatText(minValue) + " to " + FloatText(maxValue);
    throw EConvertError(
        FloatText(value) + " is not a valid value for field '" + fieldName + "'. " + allowed);
}

} // namespace

const TClassInfo& TNumericField::StaticClassInfo()
{
    // Built on the first call only; each published name is tied to its setter.
    static const TClassInfo info
        = MakeClassInfo<TNumericField, TField>("TNumericField")
              .AddProperty(PublishedProperty("DisplayFormat", &TNumericField::SetDisplayFormat))
              .AddProperty(PublishedProperty("EditFormat", &TNumericField::SetEditFormat))
              .AddProperty(PublishedProperty("MinValue", &TNumericField::SetMinValue))
              .AddProperty(PublishedProperty("MaxValue", &TNumericField::SetMaxValue));
    return info;
}

void TNumericField::SetDisplayFormat(const std::string& displayFormat)
{
    if (m_displayFormat == displayFormat)
        return;
    // Checked before it is stored, so a pattern that raises leaves the old one in place and sends
    // no change.
    CheckFloatFormat(displayFormat);
    m_displayFormat = displayFormat;
    PropertyChanged();
}

void TNumericField::SetEditFormat(const std::string& editFormat)
{
    if (m_editFormat == editFormat)
        return;
    CheckFloatFormat(editFormat);
    m_editFormat = editFormat;
    PropertyChanged();
}

void TNumericField::SetAsString(std::string_view text)
{
    ReadText(text, PlainSettings());
}

void TNumericField::SetText(std::string_view text)
{
    ReadText(text, FormatSettings());
}

void TNumericField::ReadText(std::string_view text, const TFormatSettings& settings)
{
    // Three outcomes: no value means the text is not a number, an empty value means an empty text
    // and clears the field, and anything else is digits for the kind to read.
    auto plain = PlainNumber(text, settings);
    if (!plain)
        NotANumber(text);
    if (plain->empty())
        return Clear();
    // The text as typed goes along so that a refusal quotes what the user wrote, not its plain
    // form.
    SetPlainNumber(text, *plain);
}

void TNumericField::NotANumber(std::string_view typed) const
{
    throw EConvertError("'" + std::string(typed) + "' is not a valid " + NumberKind()
        + " value for field '" + FieldName() + "'");
}

std::string TNumericField::GetText(const TFieldValue& value, bool displayText) const
{
    const auto& format = displayText ? m_displayFormat : m_editFormat;
    // An empty pattern falls back to the kind's own text for display or editing.
    if (!format.empty())
        return FormatFloat(format, value.Number(), FormatSettings());
    return DefaultText(value.Number(), displayText, FormatSettings());
}

std::string TNumericField::PlainText(const TFieldValue& value) const
{
    // Ignores EditFormat and uses the fixed settings, so AsString gives the same text whatever
    // formats are set.
    return DefaultText(value.Number(), false, PlainSettings());
}

double TNumericField::CheckNumber(double value) const
{
    // The kind's check comes first and the limits apply to what it returns: with MinValue 3, an
    // integer field given 2.6 stores 3, but given 2.4 stores 2 and raises.
    double number = CheckKindNumber(value);
    if (number < m_minValue || number > m_maxValue)
        RaiseOutsideLimits(number, m_minValue, m_maxValue, FieldName());
    return number;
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
    // The upper bound is strict because 2^63 does not fit int64 while -2^63 does; NaN fails both
    // comparisons.
    double rounded = std::nearbyint(value);
    if (!(rounded >= -BeyondLargeInt && rounded < BeyondLargeInt))
        throw EConvertError("Value " + FloatText(value) + " of field '" + FieldName()
            + "' does not fit a large integer");
    return static_cast<std::int64_t>(rounded);
}

void TNumericField::SetAsLargeInt(std::int64_t value)
{
    // Beyond 2^53 the conversion may round: 9007199254740993 becomes 9007199254740992.
    SetValue(static_cast<double>(value));
}

const TClassInfo& TIntegerField::StaticClassInfo()
{
    static const TClassInfo info = MakeClassInfo<TIntegerField, TNumericField>("TIntegerField");
    return info;
}

std::string TIntegerField::DefaultText(
    double value, bool displayText, const TFormatSettings& settings) const
{
    return WholeNumberText(value, displayText, settings);
}

void TIntegerField::SetPlainNumber(std::string_view typed, std::string_view plain)
{
    // Any 64-bit whole number parses here; "1.5" or "1e3" stops at the point or the 'e' and counts
    // as not a number.
    auto value = ReadPlain<long long>(plain);
    if (!value)
        NotANumber(typed);
    SetValue(static_cast<double>(*value));
}

double TIntegerField::CheckKindNumber(double value) const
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
    // 9007199254740993 raises here instead of silently becoming 9007199254740992 as a double.
    if (value < -MaxLargeint || value > MaxLargeint)
        RaiseBeyondLargeint(std::to_string(value), FieldName());
    SetValue(static_cast<double>(value));
}

void TLargeintField::SetPlainNumber(std::string_view typed, std::string_view plain)
{
    long long value = 0;
    const char* last = plain.data() + plain.size();
    // On overflow std::from_chars still moves end past all the digits, which tells too many digits
    // apart from text that is no number at all.
    auto [end, error] = std::from_chars(plain.data(), last, value);
    // Digits beyond 64 bits are a number still, and beyond the range.
    if (end == last && error == std::errc::result_out_of_range)
        RaiseBeyondLargeint(std::string(plain), FieldName());
    if (end != last || error != std::errc())
        NotANumber(typed);
    // The range check in SetAsLargeInt also catches a number that fits 64 bits but lies beyond
    // MaxLargeint.
    SetAsLargeInt(value);
}

std::string TLargeintField::DefaultText(
    double value, bool displayText, const TFormatSettings& settings) const
{
    return WholeNumberText(value, displayText, settings);
}

// A fraction rounds to the nearest whole number, halves to even, so 2.5 gives 2; 1e16 lies beyond
// 2^53 and raises quoting "10000000000000000".
double TLargeintField::CheckKindNumber(double value) const
{
    // NaN fails too.
    if (!(value >= -static_cast<double>(MaxLargeint) && value <= static_cast<double>(MaxLargeint)))
        RaiseBeyondLargeint(WholeText(value), FieldName());
    // Through a whole number, so that -0 is kept as 0.
    return static_cast<double>(static_cast<std::int64_t>(std::nearbyint(value)));
}

const TClassInfo& TFloatField::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TFloatField, TNumericField>("TFloatField")
              .AddProperty(PublishedProperty("Currency", &TFloatField::SetCurrency))
              .AddProperty(PublishedProperty("Precision", &TFloatField::SetPrecision));
    return info;
}

void TFloatField::SetPrecision(int precision)
{
    // Clamped before the comparison, so 0 becomes 1 and 20 becomes 17, and setting 20 on a field
    // already at 17 reports no change.
    precision = std::clamp(precision, 1, 17);
    if (m_precision == precision)
        return;
    m_precision = precision;
    PropertyChanged();
}

void TFloatField::SetCurrency(bool currency)
{
    if (m_currency == currency)
        return;
    m_currency = currency;
    PropertyChanged();
}

std::string TFloatField::DefaultText(
    double value, bool displayText, const TFormatSettings& settings) const
{
    // The text for editing has no grouping and no currency, so SetText can read it back; Precision
    // and Currency shape only the text for display.
    if (!displayText)
        return FloatToStr(value, 0, TDigitGrouping::Ungrouped, settings);
    // Currency takes precedence over Precision.
    if (m_currency)
        return FormatFloat(settings.CurrencyFormat, value, settings);
    return FloatToStr(value, m_precision, TDigitGrouping::Grouped, settings);
}

void TFloatField::SetPlainNumber(std::string_view typed, std::string_view plain)
{
    // A number beyond a double's range, such as 1e400, is a parse error here and so counts as not
    // a number.
    auto value = ReadPlain<double>(plain);
    if (!value)
        NotANumber(typed);
    SetValue(*value);
}
