// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TComponent: ownership, names and removal notices.

#pragma once

#include "classes/Persistent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// What a notice tells of a component: it joined an owner, or it is going away.
enum class TOperation { opInsert, opRemove };

/// A named object in an ownership tree. The owner frees what it owns, last
/// first; a component destroyed on its own leaves its owner's list. Removal
/// notices tell components that another is going away, so that no reference to
/// it outlives it. Whatever routes carry the notice of one removal (the
/// owner's broadcast, free notifications), a component receives it once.
class TComponent : public TPersistent {
public:
    /// Joins owner's list of components when owner is not null.
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The component's name; empty by default.
    const std::string& Name() const { return m_name; }
    /// An identifier, or empty; unique among the owner's components, ignoring case.
    void SetName(std::string_view name);

    /// The component that frees this one, or null.
    TComponent* Owner() const { return m_owner; }
    /// Owned components in the order they joined.
    const std::vector<TComponent*>& Components() const { return m_components; }
    /// The owned component of that name, ignoring case, or null.
    TComponent* FindComponent(std::string_view name) const;
    /// Takes over component, first taking it from its current owner. Raises
    /// EComponentError for a null component, as RemoveComponent does.
    void InsertComponent(TComponent* component);
    /// Takes component out of the list, with notice, without destroying it.
    void RemoveComponent(TComponent* component);

    /// Asks this component to send component a removal notice when it is
    /// destroyed, and the other way round. A null component is ignored by both.
    void FreeNotification(TComponent* component);
    /// Undoes FreeNotification, both ways.
    void RemoveFreeNotification(TComponent* component);

    /// True from SetLoading until Loaded.
    bool IsLoading() const { return m_loading; }
    /// True once Destroying was called on this component or its owner.
    bool IsDestroying() const { return m_destroying; }
    /// Marks this component and all it owns as being destroyed. Destructors of
    /// subclasses that act on other components before ~TComponent call it
    /// first, and so does whoever is about to destroy a group of components.
    void Destroying();
    /// Starts loading; the layout reader calls it before it sets stored properties.
    void SetLoading() { m_loading = true; }
    /// Called once every component of a layout has its stored properties and
    /// references. Overrides call the inherited method first.
    virtual void Loaded();
    /// Tells a component read from a layout which component's block held it.
    virtual void SetParentComponent(TComponent* parent);
    /// Called by an owner on a component it is about to destroy, before any
    /// notice of the removal goes out. A component that must act before others
    /// hear of its end does it here and in its destructor, which covers being
    /// destroyed on its own.
    virtual void BeforeDestruction() { }

protected:
    /// The removal-notice method. By default it forgets any free-notification
    /// link with a removed component. Notices come from the component's owner,
    /// as it inserts or removes one of its components, and from components
    /// that asked for free notification, as they are destroyed.
    virtual void Notification(TComponent* component, TOperation operation);
    /// Delivers a notice, skipping a component that already has this removal's notice.
    static void SendNotification(TComponent* target, TComponent* component, TOperation operation);

private:
    // Tells this component and everything it owns of component's insertion or removal.
    void Broadcast(TComponent* component, TOperation operation);
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void ValidateRename(const TComponent* component, std::string_view newName) const;
    void BindOwnerField();
    void UnbindOwnerField();
    void DestroyComponents();
    void SendFreeNotifications();

    std::string m_name;
    TComponent* m_owner { nullptr };
    std::vector<TComponent*> m_components;
    std::vector<TComponent*> m_freeNotifies;
    std::uint64_t m_lastRemovalNotice { 0 };
    bool m_loading { false };
    bool m_destroying { false };
    bool m_takesPartInFreeNotification { false };
    bool m_boundToOwnerField { false };
};
