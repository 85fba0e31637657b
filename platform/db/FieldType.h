// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The kinds of field, their names and the values fields hold.

#pragma once

#include <cassert>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class TComponent;
class TField;

/// The kinds of value a table column holds. A new kind is its field class,
/// a row in FieldType.cpp's table, a row in the table packet's and a row in
/// the row engine's.
enum class TFieldType { ftInteger, ftFloat, ftDateTime, ftString, ftBoolean };

/// The number of kinds, for tables kept in TFieldType's order.
inline constexpr int FieldTypeCount = static_cast<int>(TFieldType::ftBoolean) + 1;

/// The most characters a text column can be declared to take (its Size; 0
/// means no limit). A table packet gives a column's width in 16 bits, at four
/// bytes, the most UTF-8 needs, a character.
inline constexpr int MaxStringSize = 0xFFFF / 4;

/// The kind's name as a layout and an error message write it: "ftFloat".
std::string_view FieldTypeName(TFieldType type);
/// The kind a layout names, in any case; none for a name that is no kind's.
std::optional<TFieldType> FieldTypeNamed(std::string_view name);
/// Every kind's name, as an error message offers them: "ftInteger, ftFloat or ftDateTime".
std::string FieldTypeNames();
/// A new field of the kind's class, owned by owner; null for a value that is no kind.
TField* CreateField(TFieldType type, TComponent* owner);

/// A column's value in one record: empty, a number or a UTF-8 text. Every
/// number kind fits a double exactly (a date-time is a day count and an
/// integer has 32 bits), and a yes/no is the number 1 or 0, so `true` is a
/// value as it stands. Empty differs from 0, from "" and from False. Numbers
/// copy as plainly as a double does, as tables of numbers copy them at every
/// field they write.
class TFieldValue {
public:
    /// The empty value.
    TFieldValue() { }
    /// The empty value, as std::nullopt writes it.
    TFieldValue(std::nullopt_t) { }
    /// A number of any arithmetic type, so that 0 reads as a number rather
    /// than as a null text.
    template <class T>
    requires std::is_arithmetic_v<T> TFieldValue(T number)
        : m_number(static_cast<double>(number))
        , m_kind(TKind::Number)
    {
    }
    /// Empty or the number, as a number read from elsewhere may be.
    TFieldValue(std::optional<double> number)
    {
        if (number)
            *this = *number;
    }
    /// A text.
    TFieldValue(std::string text)
        : m_text(std::move(text))
        , m_kind(TKind::Text)
    {
    }
    /// A text.
    TFieldValue(std::string_view text)
        : TFieldValue(std::string(text))
    {
    }
    /// A text.
    TFieldValue(const char* text)
        : TFieldValue(std::string(text))
    {
    }
    /// A copy of other.
    TFieldValue(const TFieldValue& other) { *this = other; }
    /// Takes other's value; a text leaves other's unspecified.
    TFieldValue(TFieldValue&& other) noexcept { *this = std::move(other); }
    /// Becomes a copy of other.
    TFieldValue& operator=(const TFieldValue& other);
    /// Takes other's value; a text leaves other's unspecified.
    TFieldValue& operator=(TFieldValue&& other) noexcept;
    ~TFieldValue() { Reset(); }

    /// True for the empty value.
    bool IsNull() const { return m_kind == TKind::Null; }
    /// True for a number.
    bool IsNumber() const { return m_kind == TKind::Number; }
    /// True for a text.
    bool IsText() const { return m_kind == TKind::Text; }
    /// The number; only for a value that is one.
    double Number() const
    {
        assert(IsNumber());
        return m_number;
    }
    /// The text; only for a value that is one.
    const std::string& Text() const
    {
        assert(IsText());
        return m_text;
    }

    /// Both empty, or the same number or text.
    bool operator==(const TFieldValue& other) const;

private:
    enum class TKind : unsigned char { Null, Number, Text };

    void Reset()
    {
        if (IsText())
            m_text.~basic_string();
        m_kind = TKind::Null;
    }

    union {
        double m_number { 0 };
        std::string m_text;
    };
    TKind m_kind { TKind::Null };
};

inline TFieldValue& TFieldValue::operator=(const TFieldValue& other)
{
    if (IsText() && other.IsText()) {
        m_text = other.m_text;
        return *this;
    }
    Reset();
    if (other.IsText())
        new (&m_text) std::string(other.m_text);
    else
        m_number = other.m_number;
    m_kind = other.m_kind;
    return *this;
}

inline TFieldValue& TFieldValue::operator=(TFieldValue&& other) noexcept
{
    if (IsText() && other.IsText()) {
        m_text = std::move(other.m_text);
        return *this;
    }
    Reset();
    if (other.IsText())
        new (&m_text) std::string(std::move(other.m_text));
    else
        m_number = other.m_number;
    m_kind = other.m_kind;
    return *this;
}

inline bool TFieldValue::operator==(const TFieldValue& other) const
{
    if (m_kind != other.m_kind)
        return false;
    return IsNull() || (IsNumber() ? m_number == other.m_number : m_text == other.m_text);
}
