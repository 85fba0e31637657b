// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/DataSource.h"

#include "classes/Published.h"
#include "db/DataLink.h"
#include "db/DataSet.h"
#include "db/NotifyEach.h"

TDataSource::TDataSource(TComponent* owner)
    : TComponent(owner)
{
}

TDataSource::~TDataSource()
{
    DetachLinks();
    // A destructor cannot pass on a control's failure; the source is
    // detached all the same.
    CaptureFailure([this] { SetDataSet(nullptr); });
}

void TDataSource::DetachLinks()
{
    // Each link leaves the list before it reports, so a failing control
    // cannot stop the others from being detached.
    while (!m_dataLinks.empty())
        CaptureFailure([this] { m_dataLinks.back()->SetDataSource(nullptr); });
}

const TClassInfo& TDataSource::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TDataSource, TComponent>("TDataSource")
              .AddProperty(PublishedProperty("AutoEdit", &TDataSource::SetAutoEdit))
              .AddProperty(PublishedProperty("DataSet", &TDataSource::SetDataSet))
              .AddProperty(PublishedProperty("Enabled", &TDataSource::SetEnabled));
    return info;
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // Going through inactive makes every link look its field up again.
    if (m_dataSet) {
        m_dataSet->DetachDataSource(this);
        RemoveFreeNotification(m_dataSet);
        m_dataSet = nullptr;
        UpdateLinkStates();
    }
    if (dataSet) {
        m_dataSet = dataSet;
        m_dataSet->AttachDataSource(this);
        FreeNotification(m_dataSet);
        UpdateLinkStates();
    }
}

void TDataSource::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    UpdateLinkStates();
}

TDataSetState TDataSource::State() const
{
    return m_dataSet && m_enabled ? m_dataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::Edit()
{
    if (m_autoEdit && State() == TDataSetState::dsBrowse)
        m_dataSet->Edit();
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // A removal notice must reach every component, whatever a control does
    // on losing its table.
    if (operation == TOperation::opRemove && component == m_dataSet)
        CaptureFailure([this] { SetDataSet(nullptr); });
}

void TDataSource::AttachLink(TDataLink* link)
{
    m_dataLinks.push_back(link);
}

void TDataSource::DetachLink(TDataLink* link)
{
    std::erase(m_dataLinks, link);
}

void TDataSource::DataEvent(TDataEvent event, TField* field, int distance)
{
    if (event == TDataEvent::deUpdateState)
        return UpdateLinkStates();
    if (m_enabled)
        NotifyEach(
            m_dataLinks, m_alive, [&](TDataLink& link) { link.DataEvent(event, field, distance); });
}

void TDataSource::UpdateLinkStates()
{
    NotifyEach(m_dataLinks, m_alive, [](TDataLink& link) { link.UpdateState(); });
}
