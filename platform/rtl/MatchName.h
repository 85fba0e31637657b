// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "rtl/SameText.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Where a name that a user wrote stands among names that may differ only in
// case, as a database's columns can ("a" and "A").
struct TNameMatch {
    // The name spelled the same, else the one name that differs only in case.
    std::optional<std::size_t> Index;
    // Set, with no Index, when none is spelled the same and several differ
    // only in case: the name cannot tell which it means.
    bool Ambiguous { false };
};

template <class Range, class Projection = std::identity>
TNameMatch MatchName(const Range& items, std::string_view wanted, Projection nameOf = {})
{
    std::optional<std::size_t> folded;
    bool several = false;
    std::size_t index = 0;
    for (const auto& item : items) {
        std::string_view name = std::invoke(nameOf, item);
        if (name == wanted)
            return { index };
        if (SameText(name, wanted)) {
            if (folded)
                several = true;
            else
                folded = index;
        }
        ++index;
    }
    if (several)
        return { std::nullopt, true };
    return { folded };
}

// Why an ambiguous name is refused, after the name itself: "matches several
// fields that differ only in case; write it as the dataset spells it".
inline std::string SeveralDifferOnlyInCase(std::string_view several, std::string_view speller)
{
    return "matches several " + std::string(several) + " that differ only in case; write it as the "
        + std::string(speller) + " spells it";
}
