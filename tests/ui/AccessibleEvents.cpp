// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "AccessibleEvents.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <cassert>

namespace {

TAccessibleEvents* Recording = nullptr;

void SetListening(bool listening)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(listening);
}

// Reads the object an event is about at once, as Qt's bridge to AT-SPI does
// before it sends the event on, so that an object left half made or half
// destroyed shows here.
void ReadAsTheBridgeDoes(QAccessibleInterface* object)
{
    if (!object || !object->isValid())
        return;
    object->role();
    object->state();
    object->text(QAccessible::Name);
    object->rect();
    if (auto* parent = object->parent())
        parent->indexOfChild(object);
    object->childCount();
}

} // namespace

TAccessibleEvents::TAccessibleEvents()
    : m_handler(QAccessible::installUpdateHandler(Record))
    , m_wasActive(QAccessible::isActive())
{
    assert(!Recording);
    Recording = this;
    SetListening(true);
}

TAccessibleEvents::~TAccessibleEvents()
{
    SetListening(m_wasActive);
    QAccessible::installUpdateHandler(m_handler);
    Recording = nullptr;
}

std::vector<TAccessibleEvents::TSeen> TAccessibleEvents::Of(QAccessible::Event type) const
{
    std::vector<TSeen> of;
    for (const auto& seen : m_seen) {
        if (seen.Type == type)
            of.push_back(seen);
    }
    return of;
}

void TAccessibleEvents::Record(QAccessibleEvent* event)
{
    auto* object = event->accessibleInterface();
    ReadAsTheBridgeDoes(object);
    TSeen seen { event->type(), object, std::nullopt, false };
    if (event->type() == QAccessible::TableModelChanged)
        seen.Change = static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType();
    if (event->type() == QAccessible::StateChanged)
        seen.CheckedChanged
            = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
    Recording->m_seen.push_back(seen);
}
