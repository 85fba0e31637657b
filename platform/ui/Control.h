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
    explicit TControl(TComponent* owner);
    ~TControl() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    void SetWidth(int width) { SetBounds(m_left, m_top, width, m_height); }
    void SetHeight(int height) { SetBounds(m_left, m_top, m_width, height); }
    /// A negative width or height is taken as 0.
    void SetBounds(int left, int top, int width, int height);

    /// True by default.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    /// True by default.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    TWinControl* Parent() const { return m_parent; }
    /// Leaves the old parent's list of controls and joins the end of the new one's.
    void SetParent(TWinControl* parent);

    void SetParentComponent(TComponent* parent) override;

protected:
    virtual void BoundsChanged() { }
    virtual void VisibleChanged() { }
    virtual void EnabledChanged() { }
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
