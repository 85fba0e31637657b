#pragma once

#include <algorithm>
#include <exception>
#include <vector>

// Calls notify for each listener over a copy of the list, skipping any that
// left it meanwhile. Each hears the news even when an earlier one fails; the
// first failure is raised afterwards.
template <class T, class Notify> void NotifyEach(const std::vector<T*>& listeners, Notify notify)
{
    std::exception_ptr failure;
    for (auto* listener : std::vector(listeners)) {
        if (std::ranges::find(listeners, listener) == listeners.end())
            continue;
        try {
            notify(*listener);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}
