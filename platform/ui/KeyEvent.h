// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The event of a key pressed in a control.

#pragma once

#include "rtl/Object.h"

#include <functional>
#include <set>

/// A modifier key held with a key.
enum class TShiftStateElement { ssShift, ssAlt, ssCtrl };
/// The modifier keys held with a key.
using TShiftState = std::set<TShiftStateElement>;

/// A key pressed: Key is Qt's key code (Qt::Key_Return, Qt::Key_A, ...), and
/// a handler that sets it to 0 keeps the key from the control.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
