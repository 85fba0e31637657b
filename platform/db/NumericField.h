// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Fields of integer and floating-point numbers.

#pragma once

#include "db/Field.h"

#include <cstdint>

/// The largest whole number a double holds exactly with every whole number
/// below it: a large integer lies within this of 0.
inline constexpr std::int64_t MaxLargeint = std::int64_t { 1 } << 53;

/// The common base of the numeric kinds. Read as an integer, a value rounds to
/// the nearest whole number, halves to the even one, and one that does not fit
/// 32 bits (64 for AsLargeInt) raises instead of wrapping. A whole number of 64
/// bits is written as the kind takes a number: a float field keeps the nearest
/// double, an integer field refuses one beyond 32 bits.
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
};

/// Whole numbers of 32 bits; written values round as AsInteger does.
class TIntegerField : public TNumericField {
public:
    using TNumericField::TNumericField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftInteger; }
    void SetAsString(std::string_view text) override;

protected:
    std::string GetText(const TFieldValue& value, bool displayText) const override;
    double CheckNumber(double value) const override;
};

/// Whole numbers of 64 bits, as databases give keys, held exactly within
/// MaxLargeint of 0; a value beyond, written as a number, as a text or by
/// SetAsLargeInt, raises naming the field instead of being rounded. Written
/// fractions round as AsInteger does. The text is the plain decimal.
class TLargeintField : public TNumericField {
public:
    using TNumericField::TNumericField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftLargeint; }
    void SetAsLargeInt(std::int64_t value) override;
    /// Reads a whole decimal number.
    void SetAsString(std::string_view text) override;

protected:
    std::string GetText(const TFieldValue& value, bool displayText) const override;
    double CheckNumber(double value) const override;
};

/// 8-byte IEEE doubles, infinities and NaN included.
class TFloatField : public TNumericField {
public:
    using TNumericField::TNumericField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftFloat; }
    /// Reads a decimal number with "." as its point.
    void SetAsString(std::string_view text) override;

protected:
    /// 15 significant digits, so 1.1 reads back as "1.1".
    std::string GetText(const TFieldValue& value, bool displayText) const override;
};
