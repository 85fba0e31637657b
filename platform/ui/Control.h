// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TControl, anything placed on a window.

#pragma once

#include "classes/Component.h"

class TWinControl;

/// Something placed on a window: its place and size in 96-dpi pixels, whether
/// it shows and takes input, and the windowed control it sits in. A control
/// read from a layout sits in the control whose block holds it.
class TControl : public TComponent {
public:
    /// Makes a control with no parent, at 0, 0 and of size 0 by 0.
    explicit TControl(TComponent* owner);
    ~TControl() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The left edge within the parent; 0 by default.
    int Left() const { return m_left; }
    /// The top edge within the parent; 0 by default.
    int Top() const { return m_top; }
    /// 0 by default.
    int Width() const { return m_width; }
    /// 0 by default.
    int Height() const { return m_height; }
    /// Moves the control, as SetBounds does.
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    /// Moves the control, as SetBounds does.
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    /// Resizes the control, as SetBounds does.
    void SetWidth(int width) { SetBounds(m_left, m_top, width, m_height); }
    /// Resizes the control, as SetBounds does.
    void SetHeight(int height) { SetBounds(m_left, m_top, m_width, height); }
    /// A negative width or height is taken as 0.
    void SetBounds(int left, int top, int width, int height);

    /// True by default.
    bool Visible() const { return m_visible; }
    /// Shows or hides the control.
    void SetVisible(bool visible);
    /// True by default.
    bool Enabled() const { return m_enabled; }
    /// Lets the control take input, or not.
    void SetEnabled(bool enabled);

    /// The windowed control this one sits in, or null.
    TWinControl* Parent() const { return m_parent; }
    /// Leaves the old parent's list of controls and joins the end of the new one's.
    void SetParent(TWinControl* parent);

    void SetParentComponent(TComponent* parent) override;

protected:
    /// Called after the place or size changed.
    virtual void BoundsChanged() { }
    /// Called after Visible changed.
    virtual void VisibleChanged() { }
    /// Called after Enabled changed.
    virtual void EnabledChanged() { }
    /// Called after the control moved to another parent.
    virtual void ParentChanged() { }

private:
    int m_left { 0 };
    int m_top { 0 };
    int m_width { 0 };
    int m_height { 0 };
    bool m_visible { true };
    bool m_enabled { true };
    TWinControl* m_parent { nullptr };
};
