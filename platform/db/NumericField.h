// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Fields of integer and floating-point numbers.

#pragma once

#include "db/Field.h"

/// The common base of the numeric kinds. Read as an integer, a value rounds to
/// the nearest whole number, halves to the even one, and one that does not fit
/// 32 bits raises instead of wrapping.
class TNumericField : public TField {
public:
    /// Makes a field bound to no table.
    using TField::TField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    int AsInteger() const override;
    void SetAsInteger(int value) override { SetValue(value); }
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
