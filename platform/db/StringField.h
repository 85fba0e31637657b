// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TStringField, a column of UTF-8 texts.

#pragma once

#include "db/Field.h"

/// UTF-8 texts of at most Size characters, counted as Unicode code points; a
/// Size of 0, the default, sets no limit. A text is kept exactly as it is
/// given, and an empty text is a value of its own, not the empty field that
/// Clear leaves. A text that is not UTF-8 is refused, as is one too long.
class TStringField : public TField {
public:
    /// Makes a field bound to no table.
    using TField::TField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftString; }
    /// Raises: a text has no reading as a number.
    double AsFloat() const override;
    void SetAsString(std::string_view text) override { SetValue(text); }

    /// The most characters the field takes; 0, no limit, by default.
    int Size() const { return m_size; }
    /// Sets Size, from 0 to MaxStringSize; it limits what is written from now on.
    void SetSize(int size);

protected:
    std::string GetText(const TFieldValue& value, bool displayText) const override;
    double CheckNumber(double value) const override;
    void CheckText(std::string_view text) const override;

private:
    int m_size { 0 };
};
