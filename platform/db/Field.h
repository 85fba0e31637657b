// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TField, one column of a table as its current record shows it.

#pragma once

#include "classes/Component.h"
#include "db/FieldType.h"
#include "rtl/DateTime.h"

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
/// numbers, date-times and text.
class TField : public TComponent {
public:
    explicit TField(TComponent* owner);
    /// Closes an open table first: its fields cannot change while it is open.
    ~TField() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    virtual TFieldType DataType() const = 0;
    const std::string& FieldName() const { return m_fieldName; }
    void SetFieldName(std::string_view fieldName);
    /// The field's name for people, such as a screen reader's name of the
    /// control that shows it; the field name unless set.
    const std::string& DisplayLabel() const
    {
        return m_displayLabel.empty() ? m_fieldName : m_displayLabel;
    }
    void SetDisplayLabel(const std::string& displayLabel);
    TDataSet* DataSet() const { return m_dataSet; }
    /// Attaches the field to a closed table, after its other fields.
    void SetDataSet(TDataSet* dataSet);
    /// The position among the table's fields, or -1.
    int Index() const;

    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    /// Not read-only, and bound to a table that can be modified.
    bool CanModify() const;

    TFieldValue Value() const;
    /// Checks the value against the kind before it is written.
    void SetValue(TFieldValue value);
    bool IsNull() const { return !Value().has_value(); }
    void Clear() { SetValue(std::nullopt); }

    /// An empty field reads as 0 or an empty text. A kind that has no such
    /// reading or writing raises "Cannot access field 'X' as type Y".
    virtual double AsFloat() const;
    void SetAsFloat(double value) { SetValue(value); }
    virtual int AsInteger() const;
    virtual void SetAsInteger(int value);
    virtual TDateTime AsDateTime() const;
    virtual void SetAsDateTime(TDateTime value);
    /// The value in its plain text form; an empty text empties the field.
    std::string AsString() const;
    virtual void SetAsString(std::string_view text) = 0;

    /// The text for editing and for display: OnGetText's when it is assigned.
    std::string Text() const { return TextFor(false); }
    std::string DisplayText() const { return TextFor(true); }
    /// Converts typed text by the field's own conversion.
    void SetText(std::string_view text) { SetAsString(text); }

    TFieldGetTextEvent OnGetText;
    void SetOnGetText(TFieldGetTextEvent onGetText);

    /// A field block inside a table's block in a layout belongs to that table.
    void SetParentComponent(TComponent* parent) override;

protected:
    /// The text of a value that is not empty, without OnGetText.
    virtual std::string GetText(double value, bool displayText) const = 0;
    /// The value as the kind stores it; raises when it does not fit.
    virtual double CheckValue(double value) const { return value; }
    [[noreturn]] void AccessError(std::string_view typeName) const;
    /// Tells the controls that the field shows differently now.
    void PropertyChanged();

private:
    friend class TDataSet;

    std::string TextFor(bool displayText) const;

    std::string m_fieldName;
    std::string m_displayLabel;
    TDataSet* m_dataSet { nullptr };
    // The table column the field is bound to while the table is open.
    std::size_t m_column { 0 };
    bool m_required { false };
    bool m_readOnly { false };
};
