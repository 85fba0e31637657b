// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/Field.h"

#include "classes/Published.h"
#include "db/DataSet.h"
#include "db/NotifyEach.h"
#include "rtl/Exception.h"

#include <algorithm>

TField::TField(TComponent* owner)
    : TComponent(owner)
{
}

TField::~TField()
{
    if (m_dataSet) {
        m_dataSet->DetachField(this);
        // A destructor cannot pass on a control's failure; closing finishes anyway.
        CaptureFailure([this] { m_dataSet->Close(); });
    }
}

const TClassInfo& TField::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TField, TComponent>("TField")
              .AddProperty(PublishedProperty("DisplayLabel", &TField::SetDisplayLabel))
              .AddProperty(PublishedProperty("FieldName", &TField::SetFieldName))
              .AddProperty(PublishedProperty("Required", &TField::SetRequired))
              .AddProperty(PublishedProperty("ReadOnly", &TField::SetReadOnly))
              .AddProperty(PublishedProperty("Visible", &TField::SetVisible))
              .AddProperty(PublishedProperty("OnGetText", &TField::SetOnGetText));
    return info;
}

void TField::SetFieldName(std::string_view fieldName)
{
    if (m_fieldName == fieldName)
        return;
    // A rename raises while the table is open, so the stored name stays as it was.
    if (m_dataSet && m_dataSet->Active())
        m_dataSet->DatabaseError("Cannot rename a field of an open dataset");
    m_fieldName = fieldName;
}

void TField::SetDisplayLabel(const std::string& displayLabel)
{
    if (m_displayLabel == displayLabel)
        return;
    m_displayLabel = displayLabel;
    PropertyChanged();
}

void TField::SetDataSet(TDataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // The old table and the new one are both checked before anything is detached, so a refusal
    // from either leaves the field bound where it was.
    for (auto* table : { m_dataSet, dataSet }) {
        if (table && table->Active())
            table->DatabaseError("Cannot add or remove a field of an open dataset");
    }
    if (m_dataSet)
        m_dataSet->DetachField(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AttachField(this);
}

void TField::SetParentComponent(TComponent* parent)
{
    // Any parent that is not a TDataSet, null included, casts to null and raises instead of
    // attaching.
    auto* dataSet = dynamic_cast<TDataSet*>(parent);
    if (!dataSet)
        throw EDatabaseError(Name(), "A field belongs inside a dataset");
    SetDataSet(dataSet);
}

int TField::Index() const
{
    if (!m_dataSet)
        return -1;
    auto& fields = m_dataSet->Fields();
    return static_cast<int>(std::ranges::find(fields, this) - fields.begin());
}

void TField::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    PropertyChanged();
}

void TField::SetReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    PropertyChanged();
}

bool TField::CanModify() const
{
    // This needs all three: neither the field nor its column is read-only, the field is bound, and
    // the table itself allows changes.
    return !ReadOnly() && m_dataSet && m_dataSet->CanModify();
}

TFieldValue TField::Value() const
{
    // An unbound field reads as empty instead of raising, unlike SetValue.
    return m_dataSet ? m_dataSet->FieldValue(*this) : TFieldValue();
}

void TField::SetValue(TFieldValue value)
{
    if (!m_dataSet)
        throw EDatabaseError(Name(), "Field '" + m_fieldName + "' has no dataset");
    // The check comes before the table sees the value. It may raise, as a date-time field does for
    // NaN, or replace a number by the kind's stored form.
    CheckValue(value);
    m_dataSet->SetFieldValue(*this, std::move(value));
}

void TField::CheckValue(TFieldValue& value) const
{
    // An empty value passes unchecked, so Clear reaches the table for every kind.
    if (value.IsNumber())
        value = CheckNumber(value.Number());
    else if (value.IsText())
        CheckText(value.Text());
}

void TField::CheckText(std::string_view) const
{
    // The base kind refuses every text, so a text reaches the table only through a kind that
    // overrides this.
    AccessError("String");
}

double TField::AsFloat() const
{
    auto value = Value();
    // An empty value, or any value that is not a number, reads as 0.
    return value.IsNumber() ? value.Number() : 0;
}

int TField::AsInteger() const
{
    // The whole-number, date-time and yes/no readers and writers here all raise. A kind gets them
    // only by overriding.
    AccessError("Integer");
}

void TField::SetAsInteger(int)
{
    AccessError("Integer");
}

std::int64_t TField::AsLargeInt() const
{
    AccessError("LargeInt");
}

void TField::SetAsLargeInt(std::int64_t)
{
    AccessError("LargeInt");
}

TDateTime TField::AsDateTime() const
{
    AccessError("DateTime");
}

void TField::SetAsDateTime(TDateTime)
{
    AccessError("DateTime");
}

bool TField::AsBoolean() const
{
    AccessError("Boolean");
}

void TField::SetAsBoolean(bool)
{
    AccessError("Boolean");
}

std::string TField::AsString() const
{
    auto value = Value();
    // An empty value gives "" without calling PlainText, so PlainText and GetText never see an
    // empty value.
    return value.IsNull() ? std::string() : PlainText(value);
}

void TField::SetOnGetText(TFieldGetTextEvent onGetText)
{
    OnGetText = std::move(onGetText);
    // It always notifies, since a std::function cannot be compared with the one it replaces.
    PropertyChanged();
}

std::string TField::TextFor(bool displayText) const
{
    std::string text;
    // The handler decides the whole text, even for an empty value. It starts from an empty string,
    // which is returned unchanged if it writes nothing.
    if (OnGetText) {
        OnGetText(this, text, displayText);
        return text;
    }
    auto value = Value();
    return value.IsNull() ? text : GetText(value, displayText);
}

void TField::AccessError(std::string_view typeName) const
{
    throw EDatabaseError(
        Name(), "Cannot access field '" + m_fieldName + "' as type " + std::string(typeName));
}

void TField::PropertyChanged()
{
    // An unbound field or a closed table has no controls showing it, so no event is sent.
    if (m_dataSet && m_dataSet->Active())
        m_dataSet->DataEvent(TDataEvent::deLayoutChange);
}
