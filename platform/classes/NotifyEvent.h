// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The plain event handler type.

#pragma once

#include "rtl/Object.h"

#include <functional>

/// An event that only says who raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;
