// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The message of the platform error an action raises, or "" when it raises
// none; an error of another class than E goes on to fail the test.

#include "rtl/Exception.h"

#include <functional>
#include <string>

template <class E = Exception> std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return "";
}
