// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/Application.h"

#include <exception>

// Runs the body of something Qt called (an event handler, a slot). An
// exception it raises is shown by the application and the program carries
// on, because an exception must never unwind through Qt's own code.
template <class F> void Guarded(F&& body)
{
    try {
        body();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}
