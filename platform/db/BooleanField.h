// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TBooleanField, a column of yes/no values.

#pragma once

#include "db/Field.h"

/// Yes/no values, held as the number 1 or 0. They show as "True" and "False",
/// and are typed as those in any case or as "1" and "0".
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

protected:
    std::string GetText(const TFieldValue& value, bool displayText) const override;
    double CheckNumber(double value) const override;
};
