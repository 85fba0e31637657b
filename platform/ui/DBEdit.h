// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TDBEdit, a one-line edit of a field of the current record.

#pragma once

#include "ui/TextDataControl.h"

/// A single-line edit of one field of the data source's current record; a
/// tab stop, editing as TTextDataControl says.
class TDBEdit : public TTextDataControl {
public:
    /// Makes an empty edit bound to nothing.
    explicit TDBEdit(TComponent* owner);

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The most characters the field takes: a text field's Size, otherwise 0,
    /// no limit. A longer text is refused as it goes into the field, like any
    /// text the field rejects, so nothing typed or pasted is cut off unseen.
    int MaxLength() const;
};
