#include "ZtProgr.h"

#include "classes/Published.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "db/NumericField.h"
#include "ui/MessageBox.h"

#include <cmath>
#include <limits>

namespace {

// Where a value lies on a bar from min to max. One too large or too small
// for an integer still lies beyond an end of the range; NaN lies nowhere,
// so it shows min.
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
    // Gone before the inherited destruction, whose notices then find no link.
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
    // Asked before binding, which raises when the table lacks DataField but
    // binds all the same: the bar hears of this source's end either way.
    if (dataSource)
        dataSource->FreeNotification(this);
    m_fieldLink->SetDataSource(dataSource);
}

void TZtDbProgress::Notification(TComponent* component, TOperation operation)
{
    TProgressBar::Notification(component, operation);
    // A bar on its way out, with the rest of a form or a layout, has nobody
    // left to tell.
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

void TZtDbProgress::FieldLinkDataChange(TObject*)
{
    auto* field = m_fieldLink->Field();
    SetDefaultAccessibleName(field ? field->DisplayLabel() : "");
    auto* numeric = dynamic_cast<const TNumericField*>(field);
    SetPosition(numeric ? PositionOf(*numeric, Min(), Max()) : Min());
}
