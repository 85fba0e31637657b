// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The kinds of field, their names and the values fields hold.

#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class TComponent;
class TField;

/// The kinds of value a table column holds. A new kind is its field class,
/// a row in FieldType.cpp's table, a row in the table packet's and a row in
/// the row engine's.
enum class TFieldType { ftInteger, ftFloat, ftDateTime, ftString, ftBoolean, ftLargeint, ftBlob };

/// The number of kinds, for tables kept in TFieldType's order.
inline constexpr int FieldTypeCount = static_cast<int>(TFieldType::ftBlob) + 1;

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

/// A column's value in one record: empty, a number or a UTF-8 text (for
/// binary data, its bytes). Every
/// number kind fits a double exactly (a date-time is a day count, an integer
/// has 32 bits and a large integer lies within 2^53 of 0), and a yes/no is
/// the number 1 or 0, so `true` is a
/// value as it stands. Empty differs from 0, from "" and from False. A number
/// or a text of up to ShortTextBytes bytes lies in the value itself, so it
/// copies as plainly as a double does; tables copy a value at every field
/// they write and read.
class TFieldValue {
public:
    /// The longest text a value holds without an allocation of its own; the
    /// row engine holds the same in a row.
    static constexpr std::size_t ShortTextBytes = 23;

    /// The empty value.
    TFieldValue() { }
    /// The empty value, as std::nullopt writes it.
    TFieldValue(std::nullopt_t) { }
    /// A number of any arithmetic type, so that 0 reads as a number rather
    /// than as a null text.
    template <class T>
    requires std::is_arithmetic_v<T> TFieldValue(T number)
        : m_payload { .Number = static_cast<double>(number) }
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
    TFieldValue(std::string_view text) { SetText(text); }
    /// A text.
    TFieldValue(const std::string& text)
        : TFieldValue(std::string_view(text))
    {
    }
    /// A text.
    TFieldValue(const char* text)
        : TFieldValue(std::string_view(text))
    {
    }
    /// A copy of other.
    TFieldValue(const TFieldValue& other)
    {
        if (other.m_kind == TKind::LongText)
            SetText(other.Text());
        else
            CopyBytes(other);
    }
    /// Takes other's value; a text leaves other's unspecified.
    TFieldValue(TFieldValue&& other) noexcept
    {
        CopyBytes(other);
        other.m_kind = TKind::Null;
    }
    /// Becomes a copy of other.
    TFieldValue& operator=(const TFieldValue& other)
    {
        // A long text is copied before this value lets go of its own, so a
        // failed allocation leaves it as it was.
        if (other.m_kind == TKind::LongText)
            return *this = TFieldValue(other);
        FreeLongText();
        CopyBytes(other);
        return *this;
    }
    /// Takes other's value; a text leaves other's unspecified.
    TFieldValue& operator=(TFieldValue&& other) noexcept
    {
        if (this != &other) {
            FreeLongText();
            CopyBytes(other);
            other.m_kind = TKind::Null;
        }
        return *this;
    }
    ~TFieldValue() { FreeLongText(); }

    /// True for the empty value.
    bool IsNull() const { return m_kind == TKind::Null; }
    /// True for a number.
    bool IsNumber() const { return m_kind == TKind::Number; }
    /// True for a text.
    bool IsText() const { return m_kind >= TKind::ShortText; }
    /// The number; only for a value that is one.
    double Number() const
    {
        assert(IsNumber());
        return m_payload.Number;
    }
    /// The text, valid while the value is unchanged; only for a value that is
    /// one. A text of up to ShortTextBytes bytes lies in the value, and its
    /// data() points at ShortTextBytes bytes there, which may be copied whole.
    std::string_view Text() const
    {
        assert(IsText());
        if (m_kind == TKind::ShortText)
            return { m_payload.Short.Bytes, m_payload.Short.Size };
        return { m_payload.Long.Bytes, m_payload.Long.Size };
    }

    /// Both empty, or the same number or text.
    bool operator==(const TFieldValue& other) const
    {
        if (IsText() && other.IsText())
            return Text() == other.Text();
        if (m_kind != other.m_kind)
            return false;
        return IsNull() || m_payload.Number == other.m_payload.Number;
    }
    /// Both empty, or the same text, or the same number to its bits: unlike
    /// ==, -0.0 differs from 0.0 and a NaN is itself.
    bool IsIdenticalTo(const TFieldValue& other) const
    {
        if (IsText() || other.IsText())
            return IsText() && other.IsText() && Text() == other.Text();
        if (m_kind != other.m_kind)
            return false;
        return IsNull()
            || std::bit_cast<std::uint64_t>(m_payload.Number)
            == std::bit_cast<std::uint64_t>(other.m_payload.Number);
    }

private:
    // A text of up to ShortTextBytes is always short and a longer one always
    // long, so that equal texts are of the same kind.
    enum class TKind : unsigned char { Null, Number, ShortText, LongText };

    void SetText(std::string_view text)
    {
        if (text.size() <= ShortTextBytes) {
            m_payload.Short.Size = static_cast<unsigned char>(text.size());
            // An empty view may have no bytes at all, as an empty blob has.
            if (!text.empty())
                std::memcpy(m_payload.Short.Bytes, text.data(), text.size());
            m_kind = TKind::ShortText;
        } else {
            m_payload.Long.Bytes = new char[text.size()];
            std::memcpy(m_payload.Long.Bytes, text.data(), text.size());
            m_payload.Long.Size = text.size();
            m_kind = TKind::LongText;
        }
    }
    // Copies a value that owns no allocation, or takes one's over. A number
    // copies as a double alone: copying the payload whole would read a number
    // just written as wider than it was written, which stalls the processor.
    void CopyBytes(const TFieldValue& other)
    {
        if (other.m_kind == TKind::ShortText)
            m_payload.Short = other.m_payload.Short;
        else if (other.m_kind == TKind::LongText)
            m_payload.Long = other.m_payload.Long;
        else
            m_payload.Number = other.m_payload.Number;
        m_kind = other.m_kind;
    }
    void FreeLongText()
    {
        if (m_kind == TKind::LongText)
            delete[] m_payload.Long.Bytes;
    }

    struct TShortText {
        char Bytes[ShortTextBytes];
        unsigned char Size;
    };
    struct TLongText {
        char* Bytes;
        std::size_t Size;
    };
    union TPayload {
        double Number;
        TShortText Short;
        TLongText Long;
    };

    TPayload m_payload { .Number = 0 };
    TKind m_kind { TKind::Null };
};
