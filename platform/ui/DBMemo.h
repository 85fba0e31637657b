// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TDBMemo, a multi-line edit of a text field of the current record.

#pragma once

#include "ui/TextDataControl.h"

/// A multi-line edit of one field of the data source's current record; a tab
/// stop, editing as TTextDataControl says, with its own keys: Enter starts a
/// new line, Tab and Shift+Tab leave it, and Ctrl+Home and Ctrl+End go to the
/// start and end of the text. A text the field rejects, such as one longer
/// than a text field's Size, stays when the focus leaves, which comes back,
/// and the error is shown.
class TDBMemo : public TTextDataControl {
public:
    /// Makes an empty memo bound to nothing.
    explicit TDBMemo(TComponent* owner);

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
