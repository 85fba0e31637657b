// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TField, one column of a table as its current record shows it.

#pragma once

#include "classes/Component.h"
#include "db/FieldType.h"
#include "rtl/DateTime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TDataSet;
class TField;

/// Asks for a field's text: DisplayText is true for showing it, false for editing it.
using TFieldGetTextEvent
    = std::function<void(const TField* Sender, std::string& Text, bool DisplayText)>;

/// One column of a table as seen in the current record. Reading gives the
/// current record's value (empty when there is none); writing needs the table
/// in edit or insert state. The kinds below convert the value to and from
/// numbers, date-times, yes/no values and text.
class TField : public TComponent {
public:
    /// Makes a field bound to no table.
    explicit TField(TComponent* owner);
    /// Closes an open table first: its fields cannot change while it is open.
    ~TField() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The field's kind.
    virtual TFieldType DataType() const = 0;
    /// The name of the column the field shows; empty by default.
    const std::string& FieldName() const { return m_fieldName; }
    /// Sets the column's name; raises while the table is open.
    void SetFieldName(std::string_view fieldName);
    /// The field's name for people, such as a screen reader's name of the
    /// control that shows it; the field name unless set.
    const std::string& DisplayLabel() const
    {
        return m_displayLabel.empty() ? m_fieldName : m_displayLabel;
    }
    /// Sets the name for people; empty gives the field name back.
    void SetDisplayLabel(const std::string& displayLabel);
    /// The table the field belongs to, or null.
    TDataSet* DataSet() const { return m_dataSet; }
    /// Attaches the field to a closed table, after its other fields.
    void SetDataSet(TDataSet* dataSet);
    /// The position among the table's fields, or -1.
    int Index() const;

    /// False by default; posting a record whose required field is empty raises
    /// "Field 'Label' must have a value". A field bound to a column that
    /// refuses an empty value (TFieldDef::Required) is required while its
    /// table is open, whatever its own setting.
    bool Required() const { return m_required || m_columnRequired; }
    /// Sets Required.
    void SetRequired(bool required) { m_required = required; }
    /// False by default; a read-only field cannot be written. A field bound
    /// to a column its table cannot write (a generated one) is read-only
    /// while bound, whatever was set.
    bool ReadOnly() const { return m_readOnly || m_columnReadOnly; }
    /// Sets ReadOnly; the controls show the change.
    void SetReadOnly(bool readOnly);
    /// True by default; a grid without columns of its own shows the visible fields.
    bool Visible() const { return m_visible; }
    /// Sets Visible; the controls show the change.
    void SetVisible(bool visible);
    /// Not read-only, and bound to a table that can be modified.
    bool CanModify() const;

    /// The current record's value, or empty when there is none or it is empty.
    TFieldValue Value() const;
    /// Checks the value against the kind before it is written: a text for a
    /// text field, a number for the others.
    void SetValue(TFieldValue value);
    /// True when the value is empty.
    bool IsNull() const { return Value().IsNull(); }
    /// Empties the value.
    void Clear() { SetValue(std::nullopt); }

    /// An empty field reads as 0, False or an empty text. A kind that has no
    /// such reading or writing raises "Cannot access field 'X' as type Y".
    virtual double AsFloat() const;
    /// Writes the value as a number.
    void SetAsFloat(double value) { SetValue(value); }
    /// The value as a whole number.
    virtual int AsInteger() const;
    /// Writes the value as a whole number.
    virtual void SetAsInteger(int value);
    /// The value as a whole number of 64 bits.
    virtual std::int64_t AsLargeInt() const;
    /// Writes the value as a whole number of 64 bits.
    virtual void SetAsLargeInt(std::int64_t value);
    /// The value as a date-time.
    virtual TDateTime AsDateTime() const;
    /// Writes the value as a date-time.
    virtual void SetAsDateTime(TDateTime value);
    /// The value as a yes/no.
    virtual bool AsBoolean() const;
    /// Writes the value as a yes/no.
    virtual void SetAsBoolean(bool value);
    /// The value in its plain text form, which code reads and writes: a
    /// number or a yes/no value reads the same in every locale. An empty text
    /// empties the field, except in a text field, where it is a value of its own.
    std::string AsString() const;
    /// Writes the value from its plain text form.
    virtual void SetAsString(std::string_view text) = 0;

    /// The text for editing: OnGetText's when it is assigned, otherwise
    /// written by the user's format settings so that SetText reads it back.
    std::string Text() const { return TextFor(false); }
    /// The text for display: OnGetText's when it is assigned.
    std::string DisplayText() const { return TextFor(true); }
    /// Converts the text a person typed by the field's own conversion, in the
    /// user's format settings; by default as SetAsString does.
    virtual void SetText(std::string_view text) { SetAsString(text); }
    /// Whether Text() is a text that SetText reads back, so that a control can
    /// let the user edit it; true but for binary data.
    virtual bool TakesTypedText() const { return true; }

    /// Gives the field's text instead of its own conversion; unassigned by default.
    TFieldGetTextEvent OnGetText;
    /// Assigns OnGetText; the controls show the field again.
    void SetOnGetText(TFieldGetTextEvent onGetText);

    /// A field block inside a table's block in a layout belongs to that table.
    void SetParentComponent(TComponent* parent) override;

protected:
    /// The text of a value that is not empty, without OnGetText.
    virtual std::string GetText(const TFieldValue& value, bool displayText) const = 0;
    /// The plain text of a value that is not empty; the text for editing by default.
    virtual std::string PlainText(const TFieldValue& value) const { return GetText(value, false); }
    /// A number as the kind stores it; raises when it does not fit.
    virtual double CheckNumber(double value) const { return value; }
    /// Raises for a text the kind does not take; only a text field takes any.
    virtual void CheckText(std::string_view text) const;
    /// Raises "Cannot access field 'X' as type Y" for a reading or writing the kind lacks.
    [[noreturn]] void AccessError(std::string_view typeName) const;
    /// Tells the controls that the field shows differently now.
    void PropertyChanged();

private:
    friend class TDataSet;

    // Raises for a value the kind does not take and makes a number what the
    // kind stores.
    void CheckValue(TFieldValue& value) const;
    std::string TextFor(bool displayText) const;

    std::string m_fieldName;
    std::string m_displayLabel;
    TDataSet* m_dataSet { nullptr };
    // The table column the field is bound to while the table is open.
    std::size_t m_column { 0 };
    bool m_required { false };
    bool m_readOnly { false };
    bool m_visible { true };
    // The bound column is read-only (TFieldDef::ReadOnly).
    bool m_columnReadOnly { false };
    // The bound column is required (TFieldDef::Required).
    bool m_columnRequired { false };
};
