// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TProgressBar, a horizontal bar from Min to Max.

#pragma once

#include "ui/WinControl.h"

class QProgressBar;

/// A horizontal bar that fills from Min to Max; no tab stop. Position always
/// lies within Min..Max: a value beyond either end is taken as that end. An
/// empty range (Min = Max) draws an empty bar.
class TProgressBar : public TWinControl {
public:
    /// Makes an empty bar with the range 0 to 100.
    explicit TProgressBar(TComponent* owner);

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// 0 by default.
    int Min() const { return m_min; }
    /// Raising Min above Max raises Max with it.
    void SetMin(int min);
    /// 100 by default.
    int Max() const { return m_max; }
    /// Lowering Max below Min lowers Min with it.
    void SetMax(int max);
    /// 0 by default.
    int Position() const { return m_position; }
    /// Sets the position, taken within Min..Max.
    void SetPosition(int position);

protected:
    /// Min or Max has changed; the position is already within the new range.
    virtual void RangeChanged() { }

private:
    void Apply();
    QProgressBar* Bar() const;

    int m_min { 0 };
    int m_max { 100 };
    int m_position { 0 };
};
