// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TDateTimeField, a column of date-time values.

#pragma once

#include "db/Field.h"

/// Date-times of the years 1 to 9999. Text is read by the user's format
/// settings; without OnGetText it is the short date format, followed by the
/// time when there is one, or DisplayFormat's pattern for display.
class TDateTimeField : public TField {
public:
    /// Makes a field bound to no table.
    using TField::TField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftDateTime; }
    TDateTime AsDateTime() const override { return AsFloat(); }
    void SetAsDateTime(TDateTime value) override { SetValue(value); }
    void SetAsString(std::string_view text) override;

    /// A FormatDateTime pattern; empty by default.
    const std::string& DisplayFormat() const { return m_displayFormat; }
    /// Sets the pattern the field is displayed by; the controls show it again.
    void SetDisplayFormat(std::string_view displayFormat);

protected:
    std::string GetText(const TFieldValue& value, bool displayText) const override;
    double CheckNumber(double value) const override;

private:
    std::string m_displayFormat;
};
