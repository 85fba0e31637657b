// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TButton, a push button.

#pragma once

#include "classes/NotifyEvent.h"
#include "ui/WinControl.h"

#include <string>

class QPushButton;

/// A push button; a tab stop. Pressing it runs OnClick, if there is one.
class TButton : public TWinControl {
public:
    /// Makes a button with no caption.
    explicit TButton(TComponent* owner);

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The button's text; empty by default.
    const std::string& Caption() const { return m_caption; }
    /// Sets the button's text.
    void SetCaption(const std::string& caption);
    /// Runs OnClick, as pressing the button does.
    void Click();

    /// Runs when the button is pressed; unassigned by default.
    TNotifyEvent OnClick;

private:
    void SetOnClick(TNotifyEvent onClick) { OnClick = std::move(onClick); }
    QPushButton* Button() const;

    std::string m_caption;
};
