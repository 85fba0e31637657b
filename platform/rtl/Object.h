// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TObject, the root of the class library, and class names.

#pragma once

#include <string>
#include <typeinfo>

/// The root of the class hierarchy: every platform object knows its class name.
class TObject {
public:
    virtual ~TObject() = default;

    /// The dynamic class's name as written in the source, such as "TButton".
    std::string ClassName() const;
};

/// The readable name of a type from its typeid, without namespaces.
std::string DemangledClassName(const std::type_info& type);
