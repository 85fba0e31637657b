// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TPersistent, the base of every class a stored layout can set properties of.

#pragma once

#include "rtl/Object.h"

class TClassInfo;

/// An object with published properties that a stored layout can set by name.
class TPersistent : public TObject {
public:
    /// The root description, which publishes nothing.
    static const TClassInfo& StaticClassInfo();
    /// Every class with published properties of its own overrides this.
    virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
};
