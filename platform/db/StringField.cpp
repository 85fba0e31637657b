// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/StringField.h"

#include "classes/Published.h"
#include "rtl/Exception.h"
#include "rtl/Utf8.h"

#include <cstdio>

namespace {

// Enough of a text to recognise it by in an error message.
constexpr std::size_t QuotedCharacters = 20;

std::string Quoted(std::string_view text)
{
    auto start = FirstCodePoints(text, QuotedCharacters);
    return "'" + std::string(start) + (start.size() < text.size() ? "\u2026'" : "'");
}

// The messages are kept out of the check, which every text written goes
// through, so that the check sets up nothing for them.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseNotUtf8(
    const std::string& fieldName, std::string_view text, std::size_t invalid)
{
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[invalid]));
    throw EConvertError("Field '" + fieldName + "' takes UTF-8 text; byte " + byte + " at position "
        + std::to_string(invalid + 1) + " of the text is not UTF-8");
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseTooLong(const std::string& name,
    const std::string& fieldName, int size, std::string_view text, std::size_t length)
{
    throw EDatabaseError(name,
        "Field '" + fieldName + "' takes at most " + std::to_string(size) + " characters; "
            + Quoted(text) + " has " + std::to_string(length));
}

} // namespace

const TClassInfo& TStringField::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TStringField, TField>("TStringField")
              .AddProperty(PublishedProperty("Size", &TStringField::SetSize));
    return info;
}

double TStringField::AsFloat() const
{
    AccessError("Float");
}

void TStringField::SetSize(int size)
{
    if (m_size == size)
        return;
    if (size < 0 || size > MaxStringSize)
        throw EDatabaseError(Name(),
            "Field '" + FieldName() + "' cannot take a Size of " + std::to_string(size)
                + "; a Size is 0 (no limit) to " + std::to_string(MaxStringSize) + " characters");
    m_size = size;
    PropertyChanged();
}

std::string TStringField::GetText(const TFieldValue& value, bool) const
{
    return std::string(value.Text());
}

double TStringField::CheckNumber(double) const
{
    AccessError("Float");
}

void TStringField::CheckText(std::string_view text) const
{
    if (auto invalid = FindInvalidUtf8(text))
        RaiseNotUtf8(FieldName(), text, *invalid);
    if (m_size == 0)
        return;
    // No character takes less than a byte, so a short text needs no counting.
    if (text.size() <= static_cast<std::size_t>(m_size))
        return;
    if (auto length = CodePointCount(text); length > static_cast<std::size_t>(m_size))
        RaiseTooLong(Name(), FieldName(), m_size, text, length);
}
