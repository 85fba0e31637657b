// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ZtProgr.h"

#include "classes/Published.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "db/NumericField.h"
#include "ui/MessageBox.h"

#include <cmath>
#include <limits>

namespace {

// The field's integer value, or for one no integer holds the end of the
// range it lies beyond; NaN lies beyond neither, so it shows min. The bar
// keeps the position within the range itself.
int PositionOf(const TNumericField& field, int min, int max)
{
    double value = field.AsFloat();
    if (std::isnan(value) || value < std::numeric_limits<int>::min())
        return min;
    if (value > std::numeric_limits<int>::max())
        return max;
    return field.AsInteger();
}

} // namespace

TZtDbProgress::TZtDbProgress(TComponent* owner)
    : TProgressBar(owner)
    , m_fieldLink(std::make_unique<TFieldDataLink>())
{
    m_fieldLink->SetControl(this);
    m_fieldLink->OnDataChange = [this](TObject* sender) { FieldLinkDataChange(sender); };
}

TZtDbProgress::~TZtDbProgress()
{
    // The link goes first, its pointer cleared before it is freed, so that a
    // removal notice reaching the bar from here on finds no link and shows
    // no message.
    m_fieldLink.reset();
}

const TClassInfo& TZtDbProgress::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TZtDbProgress, TProgressBar>("TZtDbProgress")
              .AddProperty(PublishedProperty("DataField", &TZtDbProgress::SetDataField))
              .AddProperty(PublishedProperty("DataSource", &TZtDbProgress::SetDataSource));
    return info;
}

void TZtDbProgress::SetDataField(const std::string& dataField)
{
    m_fieldLink->SetFieldName(dataField);
}

void TZtDbProgress::SetDataSource(TDataSource* dataSource)
{
    // The free notification is asked for first because binding raises when
    // the open table has no field named DataField, yet binds all the same;
    // the bar must hear of this source's end in that case too. Unlike
    // BindDataSource, an earlier data source keeps its free notification on
    // purpose: when it is destroyed later, an unbound bar says "Data source
    // was already nil" for it.
    if (dataSource)
        dataSource->FreeNotification(this);
    m_fieldLink->SetDataSource(dataSource);
}

void TZtDbProgress::Notification(TComponent* component, TOperation operation)
{
    TProgressBar::Notification(component, operation);
    // A bar being destroyed, with the rest of its form or of a failed layout,
    // shows no message: nobody is left to read it.
    if (operation != TOperation::opRemove || !m_fieldLink || IsDestroying())
        return;
    auto* dataSource = m_fieldLink->DataSource();
    if (dataSource && component == dataSource) {
        m_fieldLink->SetDataSource(nullptr);
        ShowMessage("Data source set to nil");
    } else if (!dataSource) {
        ShowMessage("Data source was already nil");
    }
}

void TZtDbProgress::RangeChanged()
{
    // Unbound, the position stays what it was given.
    if (DataSource())
        FieldLinkDataChange(nullptr);
}

void TZtDbProgress::FieldLinkDataChange(TObject*)
{
    auto* field = m_fieldLink->Field();
    SetDefaultAccessibleName(field ? field->DisplayLabel() : "");
    auto* numeric = dynamic_cast<const TNumericField*>(field);
    SetPosition(numeric ? PositionOf(*numeric, Min(), Max()) : Min());
}
