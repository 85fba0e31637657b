// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TDBMemo, a multi-line edit of a text field of the current record.

#pragma once

#include "ui/DataControl.h"
#include "ui/WinControl.h"

class TDBTextEdit;

/// A multi-line edit of one field of the data source's current record; a tab
/// stop. It behaves as TDBEdit does, except for its keys: Enter starts a new
/// line, Tab and Shift+Tab leave it, and Ctrl+Home and Ctrl+End go to the
/// start and end of the text. The typed text goes into the field when the
/// table posts or leaves the record, and when the focus leaves for another
/// control of the window; a text the field rejects, such as one longer than
/// a text field's Size, then stays, the focus comes back and the error is
/// shown. Esc gives back the field's text.
class TDBMemo : public TDataControl<TWinControl> {
public:
    /// Makes an empty memo bound to nothing.
    explicit TDBMemo(TComponent* owner);
    ~TDBMemo() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

protected:
    void DataChanged() override { ShowField(); }
    void EditingChanged() override;
    void UpdateData() override;

private:
    friend class TDBTextEdit;

    TDBTextEdit* TextEdit() const;
    void ShowField();
    void TextEdited();
    void FocusEntered();
    void FocusLeft();
    // Gives back the field's text; false when nothing was typed.
    bool Reset();

    bool m_focused { false };
};
