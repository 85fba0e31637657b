// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/FieldDataLink.h"

#include "classes/Component.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "rtl/Exception.h"

void TFieldDataLink::SetFieldName(std::string_view fieldName)
{
    if (m_fieldName == fieldName)
        return;
    m_fieldName = fieldName;
    UpdateField();
}

bool TFieldDataLink::CanModify() const
{
    return m_field && m_field->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    return Editing();
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    Notify(OnActiveChange);
}

void TFieldDataLink::EditingChanged()
{
    Notify(OnEditingChange);
}

void TFieldDataLink::LayoutChanged()
{
    // While the control holds typed text for this same field, a change in how
    // the field shows leaves the link alone, so that the text is not lost.
    if (m_modified && m_field && DataSet() && DataSet()->FindField(m_fieldName) == m_field)
        return;
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    if (field && field != m_field)
        return;
    Notify(OnDataChange);
    m_modified = false;
}

void TFieldDataLink::UpdateData()
{
    if (!m_modified)
        return;
    Notify(OnUpdateData);
    m_modified = false;
}

void TFieldDataLink::UpdateField()
{
    // Asked of the source rather than taken from Active(): the source tells
    // its links one at a time, so this link may not have heard yet that its
    // table closed.
    bool active = DataSource() && DataSource()->State() != TDataSetState::dsInactive;
    if (!active || m_fieldName.empty())
        return SetField(nullptr);
    TField* field = nullptr;
    try {
        field = DataSet()->FindField(m_fieldName);
        if (!field)
            throw EDatabaseError(
                m_control ? m_control->Name() : "", DataSet()->FieldNotFound(m_fieldName));
    } catch (...) {
        // The control stops showing the old field before the failure is raised.
        SetField(nullptr);
        throw;
    }
    // Dropped first, so that SetField reports a data change even when the
    // lookup finds the field the link had: the control shows it anew.
    m_field = nullptr;
    SetField(field);
}

void TFieldDataLink::SetField(TField* field)
{
    if (m_field == field)
        return;
    m_field = field;
    EditingChanged();
    RecordChanged(nullptr);
}

void TFieldDataLink::Notify(const TNotifyEvent& event)
{
    if (event)
        event(this);
}
