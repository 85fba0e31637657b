// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/BooleanField.h"

#include "classes/Published.h"
#include "rtl/Exception.h"
#include "rtl/FormatSettings.h"
#include "rtl/NumberText.h"
#include "rtl/SameText.h"
#include "rtl/TrimBlanks.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// Kept out of the check, which every value written goes through, so that the
// check sets up nothing for the message.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseNotYesNo(
    double value, const std::string& fieldName)
{
    // Not the C library's %g, which writes the decimal separator of the
    // locale Qt sets from the environment.
    auto number = FloatToStr(value, 15, TDigitGrouping::Ungrouped, TFormatSettings::YearFirst());
    throw EConvertError(number + " is not a valid value for field '" + fieldName
        + "'; it takes 1 (True) or 0 (False)");
}

} // namespace

const TClassInfo& TBooleanField::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TBooleanField, TField>("TBooleanField")
              .AddProperty(PublishedProperty("DisplayValues", &TBooleanField::SetDisplayValues));
    return info;
}

void TBooleanField::SetDisplayValues(const std::string& displayValues)
{
    if (m_displayValues == displayValues)
        return;
    std::string_view values = displayValues;
    std::string_view trueText, falseText;
    if (auto separator = values.find(';'); separator != std::string_view::npos) {
        trueText = TrimBlanks(values.substr(0, separator));
        falseText = TrimBlanks(values.substr(separator + 1));
    }
    if (!displayValues.empty()
        && (trueText.empty() || falseText.empty() || falseText.find(';') != std::string_view::npos
            || SameText(trueText, falseText)))
        throw EDatabaseError(Name(),
            "'" + displayValues + "' is not a valid DisplayValues for field '" + FieldName()
                + "': it takes a text for True and another for False, separated by ';'");
    m_displayValues = displayValues;
    m_trueText = trueText;
    m_falseText = falseText;
    PropertyChanged();
}

const std::string& TBooleanField::TrueText() const
{
    return m_displayValues.empty() ? FormatSettings().TrueText : m_trueText;
}

const std::string& TBooleanField::FalseText() const
{
    return m_displayValues.empty() ? FormatSettings().FalseText : m_falseText;
}

void TBooleanField::SetAsString(std::string_view text)
{
    auto typed = TrimBlanks(text);
    if (typed.empty())
        return Clear();
    auto value = PlainYesNo(typed);
    if (!value)
        NotYesNo(text, "True, False, 1 or 0");
    SetValue(*value);
}

void TBooleanField::SetText(std::string_view text)
{
    auto typed = TrimBlanks(text);
    if (typed.empty())
        return Clear();
    if (SameText(typed, TrueText()))
        return SetValue(true);
    if (SameText(typed, FalseText()))
        return SetValue(false);
    if (!m_displayValues.empty())
        NotYesNo(text, TrueText() + " or " + FalseText());
    auto value = PlainYesNo(typed);
    if (!value) {
        bool english = TrueText() == "True" && FalseText() == "False";
        NotYesNo(
            text, (english ? "" : TrueText() + ", " + FalseText() + ", ") + "True, False, 1 or 0");
    }
    SetValue(*value);
}

std::optional<bool> TBooleanField::PlainYesNo(std::string_view typed)
{
    if (SameText(typed, "True") || typed == "1")
        return true;
    if (SameText(typed, "False") || typed == "0")
        return false;
    return std::nullopt;
}

void TBooleanField::NotYesNo(std::string_view text, std::string_view taken) const
{
    throw EConvertError("'" + std::string(text) + "' is not a valid value for field '" + FieldName()
        + "'; it takes " + std::string(taken));
}

std::string TBooleanField::GetText(const TFieldValue& value, bool) const
{
    return value.Number() != 0 ? TrueText() : FalseText();
}

std::string TBooleanField::PlainText(const TFieldValue& value) const
{
    return value.Number() != 0 ? "True" : "False";
}

double TBooleanField::CheckNumber(double value) const
{
    // On the bits, without a branch on which of the two it is: yes/no values
    // follow no pattern a processor could guess, and every guess it misses
    // costs as much as the rest of the check. -0 is False as well, and is
    // stored as 0.
    constexpr auto One = std::bit_cast<std::uint64_t>(1.0);
    auto bits = std::bit_cast<std::uint64_t>(value);
    // 0 for either zero.
    std::uint64_t magnitude = bits << 1;
    if (std::min(magnitude, bits ^ One) != 0)
        RaiseNotYesNo(value, FieldName());
    return std::bit_cast<double>(One & -static_cast<std::uint64_t>(magnitude != 0));
}
