// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TLabel, a line of text that names another control.

#pragma once

#include "ui/WinControl.h"

#include <string>

class QLabel;

/// A line of text; no tab stop. An "&" in Caption marks the letter after it
/// as the access key ("&&" shows one "&"). With a FocusControl, Alt and that
/// key give it the focus, and a screen reader calls it by the caption, as
/// Qt's buddy labels do; without one, the key does nothing.
class TLabel : public TWinControl {
public:
    /// Makes an empty label that names nothing.
    explicit TLabel(TComponent* owner);
    /// Gives its control back the name it had.
    ~TLabel() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The text, with "&" before the access key; empty by default.
    const std::string& Caption() const { return m_caption; }
    /// Sets the text, in the user's language when it comes from a layout.
    void SetCaption(const std::string& caption);
    /// The control the label names, or null, the default.
    TWinControl* FocusControl() const { return m_focusControl; }
    /// Names focusControl, and watches for its end.
    void SetFocusControl(TWinControl* focusControl);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    QLabel* Label() const;
    void ShowCaption();

    std::string m_caption;
    TWinControl* m_focusControl { nullptr };
};
