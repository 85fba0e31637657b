// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TDBEdit, a one-line edit of a field of the current record.

#pragma once

#include "ui/DataControl.h"
#include "ui/WinControl.h"

class TDBLineEdit;

/// A single-line edit of one field of the data source's current record; a tab
/// stop. While it has the focus and the field can be modified it shows the
/// field's editing text, otherwise its display text; without a field, nothing.
/// It is read-only while the field cannot be modified. Typing starts editing
/// through the data source and is refused when that cannot happen. The typed
/// text goes into the field when the table posts or leaves the record, and
/// when the focus leaves for another control of the window: a text the field
/// rejects then stays, the focus comes back and the error is shown. Esc gives
/// back the field's text.
class TDBEdit : public TDataControl<TWinControl> {
public:
    /// Makes an empty edit bound to nothing.
    explicit TDBEdit(TComponent* owner);
    ~TDBEdit() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The most characters the field takes: a text field's Size, otherwise 0,
    /// no limit. A longer text is refused as it goes into the field, like any
    /// text the field rejects, so nothing typed or pasted is cut off unseen.
    int MaxLength() const;

protected:
    void DataChanged() override { ShowField(); }
    void EditingChanged() override;
    void UpdateData() override { WriteField(); }

private:
    friend class TDBLineEdit;

    TDBLineEdit* LineEdit() const;
    void ShowField();
    void WriteField();
    void TextEdited();
    void FocusEntered();
    void FocusLeft();
    // Gives back the field's text; false when nothing was typed.
    bool Reset();

    // Kept apart from the widget's focus, which also goes while another
    // window or a message box is active.
    bool m_focused { false };
};
