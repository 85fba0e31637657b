// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Notifying every listener of a list that may change while it hears.

#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

/// Lets a loop over an object's listeners notice that a listener destroyed
/// the object, and stop before it touches the freed list.
class TAliveFlag {
public:
    TAliveFlag() = default;
    TAliveFlag(const TAliveFlag&) = delete;
    TAliveFlag& operator=(const TAliveFlag&) = delete;
    ~TAliveFlag() { *m_alive = false; }

    /// A flag that stays true while the object lives, for a loop to check.
    std::shared_ptr<const bool> Watch() const { return m_alive; }

private:
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

/// Runs action and hands back its failure instead of raising it, for work
/// that has to go on whatever one listener does.
template <class Action> std::exception_ptr CaptureFailure(Action action)
{
    try {
        action();
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

/// Calls notify for each listener over a copy of the list, skipping any that
/// left it meanwhile and stopping if the list's owner is destroyed. Each hears
/// the news even when an earlier one fails; the first failure is raised
/// afterwards.
template <class T, class Notify>
void NotifyEach(const std::vector<T*>& listeners, const TAliveFlag& owner, Notify notify)
{
    if (listeners.empty())
        return;
    auto alive = owner.Watch();
    std::exception_ptr failure;
    for (auto* listener : std::vector(listeners)) {
        if (!*alive)
            break;
        if (std::ranges::find(listeners, listener) == listeners.end())
            continue;
        auto listenerFailure = CaptureFailure([&] { notify(*listener); });
        if (!failure)
            failure = listenerFailure;
    }
    if (failure)
        std::rethrow_exception(failure);
}
