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
    explicit TButton(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    void Click();

    TNotifyEvent OnClick;

private:
    void SetOnClick(TNotifyEvent onClick) { OnClick = std::move(onClick); }
    QPushButton* Button() const;

    std::string m_caption;
};
