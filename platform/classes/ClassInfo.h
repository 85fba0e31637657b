// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Class descriptions: the published properties, fields and methods a stored layout reaches.

#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TComponent;
class TClassInfo;
class TPersistent;
struct TStoredValue;

/// What a property setter may ask of the layout being read.
class TLoadContext {
public:
    virtual ~TLoadContext() = default;
    /// Runs fixup once every component of the layout exists.
    virtual void ResolveLater(std::function<void()> fixup) = 0;
    /// A component of the layout's root by name, or null.
    virtual TComponent* FindComponent(std::string_view name) const = 0;
    /// The root's published method bound to the root, as the event type it
    /// was declared with; empty when there is no such method.
    virtual std::any FindMethod(std::string_view name) const = 0;
};

/// Sets a property of instance from its stored value.
using TPropertySetter
    = std::function<void(TPersistent& instance, const TStoredValue& value, TLoadContext& context)>;

/// A published property: either a value that a setter takes, or an object of
/// its own with published properties (Font, reached as Font.Height).
struct TPropertyInfo {
    /// The property's name as a layout writes it.
    std::string Name;
    /// Sets a value property; empty for an object property.
    TPropertySetter Set;
    /// Reaches an object property's object; empty for a value property.
    std::function<TPersistent&(TPersistent& instance)> Object;
};

/// A published field of a form class that holds the owned component of the same name.
struct TFieldInfo {
    /// The field's name, the same as its component's.
    std::string Name;
    /// The class of component the field holds.
    const TClassInfo* Class { nullptr };
    /// False when component is not of the field's class.
    std::function<bool(TComponent& root, TComponent* component)> Bind;
    /// Sets the field to null.
    std::function<void(TComponent& root)> Clear;
};

/// A published method of a form class, bound to a form as its event type.
struct TMethodInfo {
    /// The method's name as a layout's event property names it.
    std::string Name;
    /// The method bound to root, as the event type it was declared with.
    std::function<std::any(TComponent& root)> Bind;
};

/// Run-time description of a class: its name, parent, how to create one, and
/// what it publishes. Lookups include what the ancestors publish and ignore case.
class TClassInfo {
public:
    /// Makes a component of the class with its owner.
    using TFactory = TComponent* (*)(TComponent* owner);

    /// Describes a class; a null factory means layouts cannot create it.
    TClassInfo(std::string name, const TClassInfo* parent, TFactory factory);

    /// The class's name, such as "TButton".
    const std::string& Name() const { return m_name; }
    /// The parent class's description; null for TPersistent.
    const TClassInfo* Parent() const { return m_parent; }
    /// True when this class is ancestor or derives from it.
    bool InheritsFrom(const TClassInfo& ancestor) const;
    /// The same, by class name: for a class that is nowhere registered.
    bool InheritsFrom(std::string_view ancestorName) const;
    /// True when a layout can create a component of this class.
    bool CanCreate() const { return m_factory != nullptr; }
    /// A new component of this class, owned by owner.
    TComponent* Create(TComponent* owner) const { return m_factory(owner); }

    /// The published property of that name, or null.
    const TPropertyInfo* FindProperty(std::string_view name) const;
    /// The published field of that name, or null.
    const TFieldInfo* FindField(std::string_view name) const;
    /// The published method of that name, or null.
    const TMethodInfo* FindMethod(std::string_view name) const;
    /// The class of a published field by class name, so that a layout can
    /// create whatever its root class declares.
    const TClassInfo* FindFieldClass(std::string_view className) const;

    /// Publishes a property; returns this description for the next.
    TClassInfo& AddProperty(TPropertyInfo property);
    /// Publishes a form class's field; returns this description for the next.
    TClassInfo& AddField(TFieldInfo field);
    /// Publishes a form class's method; returns this description for the next.
    TClassInfo& AddMethod(TMethodInfo method);

private:
    std::string m_name;
    const TClassInfo* m_parent { nullptr };
    TFactory m_factory { nullptr };
    std::vector<TPropertyInfo> m_properties;
    std::vector<TFieldInfo> m_fields;
    std::vector<TMethodInfo> m_methods;
};

/// The program-wide class registry, for classes a layout names that its root
/// class does not declare a field of.
void RegisterClass(const TClassInfo& info);
/// The registered class of that name, ignoring case, or null.
const TClassInfo* FindClass(std::string_view name);
