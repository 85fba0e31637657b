// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/DataLink.h"

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/NotifyEach.h"

#include <exception>

TDataLink::~TDataLink()
{
    // Leaves quietly: what is left of the control has nothing to update.
    if (m_dataSource)
        m_dataSource->DetachLink(this);
}

void TDataLink::SetDataSource(TDataSource* dataSource)
{
    if (m_dataSource == dataSource)
        return;
    // Going through inactive makes the link look its field up again.
    if (m_dataSource) {
        m_dataSource->DetachLink(this);
        m_dataSource = nullptr;
        UpdateState();
    }
    if (dataSource) {
        m_dataSource = dataSource;
        m_dataSource->AttachLink(this);
        UpdateState();
    }
}

void BindDataSource(TDataLink& link, TDataSource* dataSource, TComponent& control)
{
    auto* old = link.DataSource();
    if (dataSource == old)
        return;
    if (old)
        control.RemoveFreeNotification(old);
    control.FreeNotification(dataSource);
    link.SetDataSource(dataSource);
}

TDataSet* TDataLink::DataSet() const
{
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

bool TDataLink::Edit()
{
    if (m_dataSource && !m_editing)
        m_dataSource->Edit();
    return m_editing;
}

void TDataLink::UpdateRecord()
{
    if (m_active)
        UpdateData();
}

void TDataLink::DataEvent(TDataEvent event, TField* field, int distance)
{
    if (event == TDataEvent::deUpdateState)
        return UpdateState();
    if (!m_active)
        return;
    switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        return RecordChanged(field);
    case TDataEvent::deDataSetChange:
        return DataSetChanged();
    case TDataEvent::deDataSetScroll:
        return DataSetScrolled(distance);
    case TDataEvent::deLayoutChange:
        return LayoutChanged();
    case TDataEvent::deUpdateRecord:
        return UpdateRecord();
    case TDataEvent::deCheckBrowseMode:
        return CheckBrowseMode();
    case TDataEvent::deUpdateState:
        return;
    }
}

void TDataLink::UpdateState()
{
    auto state = m_dataSource ? m_dataSource->State() : TDataSetState::dsInactive;
    bool active = state != TDataSetState::dsInactive;
    bool editing = IsEditingState(state);
    bool activeChanged = active != m_active;
    bool editingChanged = editing != m_editing;
    m_active = active;
    m_editing = editing;
    // The editing change is reported even when the control fails to take
    // the activation, so that it never shows a stale editing state.
    auto failure = activeChanged ? CaptureFailure([this] { ActiveChanged(); }) : nullptr;
    if (editingChanged)
        EditingChanged();
    if (failure)
        std::rethrow_exception(failure);
}
