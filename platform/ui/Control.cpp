// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/Control.h"

#include "classes/Published.h"
#include "ui/WinControl.h"

#include <algorithm>

TControl::TControl(TComponent* owner)
    : TComponent(owner)
{
}

TControl::~TControl()
{
    SetParent(nullptr);
}

const TClassInfo& TControl::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TControl, TComponent>("TControl")
              .AddProperty(PublishedProperty("Left", &TControl::SetLeft))
              .AddProperty(PublishedProperty("Top", &TControl::SetTop))
              .AddProperty(PublishedProperty("Width", &TControl::SetWidth))
              .AddProperty(PublishedProperty("Height", &TControl::SetHeight))
              .AddProperty(PublishedProperty("Visible", &TControl::SetVisible))
              .AddProperty(PublishedProperty("Enabled", &TControl::SetEnabled));
    return info;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    BoundsChanged();
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    EnabledChanged();
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    // The widget moves to its new window before it joins the tab chain there.
    if (m_parent)
        m_parent->RemoveControl(this);
    m_parent = parent;
    ParentChanged();
    if (m_parent)
        m_parent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* parent)
{
    if (auto* windowed = dynamic_cast<TWinControl*>(parent))
        SetParent(windowed);
}
