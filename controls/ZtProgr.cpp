// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ZtProgr.h"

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
    : TDataControl(owner)
{
}

const TClassInfo& TZtDbProgress::StaticClassInfo()
{
    static const TClassInfo info = DataClassInfo<TZtDbProgress>("TZtDbProgress");
    return info;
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
    FieldLink()->SetDataSource(dataSource);
}

void TZtDbProgress::Notification(TComponent* component, TOperation operation)
{
    bool bound = DataSource() != nullptr;
    bool ofSource = bound && component == DataSource();
    // The base unbinds the bar from a data source that goes.
    TDataControl::Notification(component, operation);
    // A bar being destroyed, with the rest of its form or of a failed layout,
    // shows no message: nobody is left to read it.
    if (operation != TOperation::opRemove || !FieldLink() || IsDestroying())
        return;
    if (ofSource)
        ShowMessage("Data source set to nil");
    else if (!bound)
        ShowMessage("Data source was already nil");
}

void TZtDbProgress::RangeChanged()
{
    // Unbound, the position stays what it was given.
    if (DataSource())
        FieldLinkDataChange(nullptr);
}

void TZtDbProgress::FieldLinkDataChange(TObject*)
{
    auto* numeric = dynamic_cast<const TNumericField*>(Field());
    SetPosition(numeric ? PositionOf(*numeric, Min(), Max()) : Min());
}
