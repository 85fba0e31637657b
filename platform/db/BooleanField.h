// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TBooleanField, a column of yes/no values.

#pragma once

#include "db/Field.h"

#include <optional>

/// Yes/no values, held as the number 1 or 0. Their text shows and takes the
/// two texts of DisplayValues, or without it the user's words for true and
/// false (the format settings' TrueText and FalseText), which are also taken
/// with "True" and "False" in any case and "1" and "0". AsString() and
/// SetAsString() keep to "True" and "False", the same in every language.
class TBooleanField : public TField {
public:
    /// Makes a field bound to no table.
    using TField::TField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftBoolean; }
    bool AsBoolean() const override { return AsFloat() != 0; }
    void SetAsBoolean(bool value) override { SetValue(value); }
    void SetAsString(std::string_view text) override;
    void SetText(std::string_view text) override;

    /// The texts for true and for false, separated by ";", such as "Yes;No";
    /// empty by default, for the user's words.
    const std::string& DisplayValues() const { return m_displayValues; }
    /// Raises EDatabaseError unless the texts are two, not blank and not the
    /// same; the controls show the field again.
    void SetDisplayValues(const std::string& displayValues);

protected:
    std::string GetText(const TFieldValue& value, bool displayText) const override;
    std::string PlainText(const TFieldValue& value) const override;
    double CheckNumber(double value) const override;

private:
    const std::string& TrueText() const;
    const std::string& FalseText() const;
    static std::optional<bool> PlainYesNo(std::string_view typed);
    [[noreturn]] void NotYesNo(std::string_view text, std::string_view taken) const;

    std::string m_displayValues;
    std::string m_trueText;
    std::string m_falseText;
};
