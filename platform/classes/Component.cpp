// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "classes/Component.h"

#include "classes/ClassInfo.h"
#include "classes/Errors.h"
#include "classes/Published.h"
#include "rtl/SameText.h"

#include <algorithm>

namespace {

// The removal whose notice is on its way. Every route that carries it checks
// a component's last seen serial, so nobody hears of one removal twice.
struct TRemoval {
    const TComponent* Component { nullptr };
    std::uint64_t Serial { 0 };
};

TRemoval g_currentRemoval;
std::uint64_t g_lastRemovalSerial = 0;

// Opens the notice of one removal, or joins it when it is already open for
// the same component (a destructor taking itself out of its owner's list).
class TRemovalScope {
public:
    explicit TRemovalScope(const TComponent* component)
        : m_previous(g_currentRemoval)
    {
        if (g_currentRemoval.Component != component)
            g_currentRemoval = { component, ++g_lastRemovalSerial };
    }
    ~TRemovalScope() { g_currentRemoval = m_previous; }
    TRemovalScope(const TRemovalScope&) = delete;
    TRemovalScope& operator=(const TRemovalScope&) = delete;

private:
    TRemoval m_previous;
};

bool IsValidIdent(std::string_view name)
{
    auto isLetter
        = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !isLetter(name.front()))
        return false;
    return std::ranges::all_of(name, [&](char c) { return isLetter(c) || isDigit(c); });
}

void Erase(std::vector<TComponent*>& list, const TComponent* component)
{
    if (auto found = std::ranges::find(list, component); found != list.end())
        list.erase(found);
}

bool Contains(const std::vector<TComponent*>& list, const TComponent* component)
{
    return std::ranges::find(list, component) != list.end();
}

} // namespace

const TClassInfo& TPersistent::StaticClassInfo()
{
    static const TClassInfo info("TPersistent", nullptr, nullptr);
    return info;
}

const TClassInfo& TComponent::StaticClassInfo()
{
    static const TClassInfo info = MakeClassInfo<TComponent, TPersistent>("TComponent");
    return info;
}

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    TRemovalScope removal(this);
    SendFreeNotifications();
    DestroyComponents();
    if (m_owner)
        m_owner->RemoveComponent(this);
}

void TComponent::SetName(std::string_view name)
{
    if (name == m_name)
        return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("'" + std::string(name) + "' is not a valid component name");
    if (m_owner)
        m_owner->ValidateRename(this, name);
    UnbindOwnerField();
    m_name = name;
    BindOwnerField();
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    auto found = std::ranges::find_if(
        m_components, [&](TComponent* c) { return SameText(c->m_name, name); });
    return found == m_components.end() ? nullptr : *found;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component)
        throw EComponentError("InsertComponent was given a null component");
    for (auto* owner = this; owner; owner = owner->m_owner) {
        if (owner == component)
            throw EComponentError("A component cannot own itself or one of its owners");
    }
    if (component->m_owner == this)
        return;
    ValidateRename(component, component->m_name);
    if (component->m_owner)
        component->m_owner->RemoveComponent(component);
    Insert(component);
    component->BindOwnerField();
    Broadcast(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component)
        throw EComponentError("RemoveComponent was given a null component");
    if (component->m_owner != this)
        return;
    TRemovalScope removal(component);
    Broadcast(component, TOperation::opRemove);
    component->UnbindOwnerField();
    Remove(component);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    m_takesPartInFreeNotification = true;
    component->m_takesPartInFreeNotification = true;
    if (!Contains(m_freeNotifies, component)) {
        m_freeNotifies.push_back(component);
        component->m_freeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    Erase(m_freeNotifies, component);
    Erase(component->m_freeNotifies, this);
}

void TComponent::Loaded()
{
    m_loading = false;
}

void TComponent::SetParentComponent(TComponent*) { }

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove && component)
        RemoveFreeNotification(component);
}

// The owner hears first, then what it owns, last first. What they own in
// turn hears nothing: a notice stays among the owner's own components.
void TComponent::Broadcast(TComponent* component, TOperation operation)
{
    SendNotification(this, component, operation);
    // A notice may free or add components: walk a copy, and skip any that
    // has left the live list in the meantime.
    auto snapshot = m_components;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (Contains(m_components, *it))
            SendNotification(*it, component, operation);
    }
}

void TComponent::Destroying()
{
    if (m_destroying)
        return;
    m_destroying = true;
    for (auto* component : m_components)
        component->Destroying();
}

void TComponent::SendNotification(TComponent* target, TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove && g_currentRemoval.Serial != 0) {
        if (target->m_lastRemovalNotice == g_currentRemoval.Serial)
            return;
        target->m_lastRemovalNotice = g_currentRemoval.Serial;
    }
    target->Notification(component, operation);
}

void TComponent::Insert(TComponent* component)
{
    m_components.push_back(component);
    component->m_owner = this;
}

void TComponent::Remove(TComponent* component)
{
    Erase(m_components, component);
    component->m_owner = nullptr;
    component->m_boundToOwnerField = false;
}

void TComponent::ValidateRename(const TComponent* component, std::string_view newName) const
{
    auto* existing = FindComponent(newName);
    if (existing && existing != component)
        throw EComponentError("A component named " + std::string(newName) + " already exists");
}

// An owner's published field of the same name holds the component, as long
// as both stay together; so a form's references never outlive what they name.
void TComponent::BindOwnerField()
{
    if (!m_owner || m_name.empty())
        return;
    if (auto* field = m_owner->ClassInfo().FindField(m_name))
        m_boundToOwnerField = field->Bind(*m_owner, this);
}

void TComponent::UnbindOwnerField()
{
    if (!m_boundToOwnerField)
        return;
    m_boundToOwnerField = false;
    // An owner being destroyed has lost its fields already.
    if (m_owner->m_destroying)
        return;
    if (auto* field = m_owner->ClassInfo().FindField(m_name))
        field->Clear(*m_owner);
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        auto* component = m_components.back();
        component->BeforeDestruction();
        if (component->m_takesPartInFreeNotification)
            RemoveComponent(component);
        else
            Remove(component);
        delete component;
    }
}

void TComponent::SendFreeNotifications()
{
    // Each link is dropped before its notice, so a notice that frees another
    // linked component never leaves this loop holding a freed pointer.
    while (!m_freeNotifies.empty()) {
        auto* component = m_freeNotifies.back();
        RemoveFreeNotification(component);
        SendNotification(component, this, TOperation::opRemove);
    }
}
