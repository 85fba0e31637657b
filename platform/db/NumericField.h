// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Fields of integer and floating-point numbers.

#pragma once

#include "db/Field.h"
#include "rtl/FormatSettings.h"

#include <cstdint>
#include <limits>

/// The largest whole number a double holds exactly with every whole number
/// below it: a large integer lies within this of 0.
inline constexpr std::int64_t MaxLargeint = std::int64_t { 1 } << 53;

/// The common base of the numeric kinds. Read as an integer, a value rounds to
/// the nearest whole number, halves to the even one, and one that does not fit
/// 32 bits (64 for AsLargeInt) raises instead of wrapping. A whole number of 64
/// bits is written as the kind takes a number: a float field keeps the nearest
/// double, an integer field refuses one beyond 32 bits.
///
/// Text() and DisplayText() follow the user's format settings: the text for
/// display groups the whole digits, the text for editing does not, and
/// SetText() reads either back, refusing what is no number there. AsString()
/// and SetAsString() read and write plain digits with "." as the point, the
/// same in every locale.
class TNumericField : public TField {
public:
    /// Makes a field bound to no table.
    using TField::TField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    int AsInteger() const override;
    void SetAsInteger(int value) override { SetValue(value); }
    std::int64_t AsLargeInt() const override;
    void SetAsLargeInt(std::int64_t value) override;
    void SetAsString(std::string_view text) override;
    void SetText(std::string_view text) override;

    /// A FormatFloat pattern for the text for display; empty by default, for
    /// the kind's own text.
    const std::string& DisplayFormat() const { return m_displayFormat; }
    /// Raises EConvertError for a pattern FormatFloat cannot follow; the
    /// controls show the field again.
    void SetDisplayFormat(const std::string& displayFormat);
    /// A FormatFloat pattern for the text for editing, which SetText must be
    /// able to read back; empty by default, for the kind's own text.
    const std::string& EditFormat() const { return m_editFormat; }
    /// Raises EConvertError for a pattern FormatFloat cannot follow.
    void SetEditFormat(const std::string& editFormat);

    /// The smallest value the field takes; none (minus infinity) by default.
    /// A value below it is refused, naming the field and the range, and
    /// nothing is stored.
    double MinValue() const { return m_minValue; }
    /// Sets MinValue.
    void SetMinValue(double minValue) { m_minValue = minValue; }
    /// The largest value the field takes; none (infinity) by default.
    double MaxValue() const { return m_maxValue; }
    /// Sets MaxValue.
    void SetMaxValue(double maxValue) { m_maxValue = maxValue; }

protected:
    std::string GetText(const TFieldValue& value, bool displayText) const override;
    std::string PlainText(const TFieldValue& value) const override;
    /// The kind's own text of a number, by settings, for display or for editing.
    virtual std::string DefaultText(
        double value, bool displayText, const TFormatSettings& settings) const = 0;
    /// Writes the number that typed text gave, in std::from_chars's form.
    virtual void SetPlainNumber(std::string_view typed, std::string_view plain) = 0;
    /// The kind's name in "'x' is not a valid integer value for field 'F'".
    virtual const char* NumberKind() const = 0;
    /// Raises "'typed' is not a valid <kind> value for field 'F'".
    [[noreturn]] void NotANumber(std::string_view typed) const;
    /// The kind's own check, then MinValue and MaxValue.
    double CheckNumber(double value) const final;
    /// The kind's check of a number it is given: it raises when the number
    /// does not fit and returns it as the kind stores it.
    virtual double CheckKindNumber(double value) const { return value; }

private:
    void ReadText(std::string_view text, const TFormatSettings& settings);

    std::string m_displayFormat;
    std::string m_editFormat;
    double m_minValue { -std::numeric_limits<double>::infinity() };
    double m_maxValue { std::numeric_limits<double>::infinity() };
};

/// Whole numbers of 32 bits; written values round as AsInteger does.
class TIntegerField : public TNumericField {
public:
    using TNumericField::TNumericField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftInteger; }

protected:
    std::string DefaultText(
        double value, bool displayText, const TFormatSettings& settings) const override;
    void SetPlainNumber(std::string_view typed, std::string_view plain) override;
    const char* NumberKind() const override { return "integer"; }
    double CheckKindNumber(double value) const override;
};

/// Whole numbers of 64 bits, as databases give keys, held exactly within
/// MaxLargeint of 0; a value beyond, written as a number, as a text or by
/// SetAsLargeInt, raises naming the field instead of being rounded. Written
/// fractions round as AsInteger does.
class TLargeintField : public TNumericField {
public:
    using TNumericField::TNumericField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftLargeint; }
    void SetAsLargeInt(std::int64_t value) override;

protected:
    std::string DefaultText(
        double value, bool displayText, const TFormatSettings& settings) const override;
    void SetPlainNumber(std::string_view typed, std::string_view plain) override;
    const char* NumberKind() const override { return "large integer"; }
    double CheckKindNumber(double value) const override;
};

/// 8-byte IEEE doubles, infinities and NaN included. The text for editing
/// has the fewest digits that read back as the same double; the text for
/// display has Precision significant digits, or is an amount of money when
/// Currency is set.
class TFloatField : public TNumericField {
public:
    using TNumericField::TNumericField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftFloat; }

    /// The significant digits of the text for display; 15 by default, so
    /// that 1.1 shows as "1.1".
    int Precision() const { return m_precision; }
    /// Kept within 1 to 17, the digits a double has.
    void SetPrecision(int precision);
    /// False by default; when set, the text for display is written by the
    /// user's currency format.
    bool Currency() const { return m_currency; }
    /// Sets Currency; the controls show the field again.
    void SetCurrency(bool currency);

protected:
    std::string DefaultText(
        double value, bool displayText, const TFormatSettings& settings) const override;
    void SetPlainNumber(std::string_view typed, std::string_view plain) override;
    const char* NumberKind() const override { return "floating point"; }

private:
    int m_precision { 15 };
    bool m_currency { false };
};
