// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TBlobField, a column of binary data.

#pragma once

#include "db/Field.h"

/// Bytes of any kind, held as they are. AsString() and SetAsString() read
/// and write the bytes themselves; the text that controls show is a
/// description, "(binary, 12 bytes)", which cannot be typed back, so text
/// controls show the field read-only.
class TBlobField : public TField {
public:
    /// Makes a field bound to no table.
    using TField::TField;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFieldType DataType() const override { return TFieldType::ftBlob; }
    /// Raises: bytes have no reading as a number.
    double AsFloat() const override;
    void SetAsString(std::string_view bytes) override { SetValue(bytes); }
    /// Raises: the description shown is no value to read back.
    void SetText(std::string_view text) override;
    /// False: what a control shows is a description of the bytes.
    bool TakesTypedText() const override { return false; }

protected:
    std::string GetText(const TFieldValue& value, bool displayText) const override;
    std::string PlainText(const TFieldValue& value) const override;
    double CheckNumber(double value) const override;
    void CheckText(std::string_view bytes) const override;
};
