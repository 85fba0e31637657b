// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TEdit, a one-line edit bound to no data.

#pragma once

#include "classes/NotifyEvent.h"
#include "ui/KeyEvent.h"
#include "ui/WinControl.h"

#include <string>

class TLineEdit;

/// A single-line edit of a text of its own, such as a find or filter box; a
/// tab stop.
class TEdit : public TWinControl {
public:
    /// Makes an empty edit.
    explicit TEdit(TComponent* owner);
    ~TEdit() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The text in the edit; empty by default.
    std::string Text() const;
    /// Replaces the text, which runs OnChange when it differs.
    void SetText(const std::string& text);

    /// Runs after the text changed, by the user or by SetText; unassigned by default.
    TNotifyEvent OnChange;
    /// Runs when a key is pressed in the edit, before the edit acts on it;
    /// unassigned by default.
    TKeyEvent OnKeyDown;

private:
    void SetOnChange(TNotifyEvent onChange) { OnChange = std::move(onChange); }
    void SetOnKeyDown(TKeyEvent onKeyDown) { OnKeyDown = std::move(onKeyDown); }
    TLineEdit* LineEdit() const;
};
