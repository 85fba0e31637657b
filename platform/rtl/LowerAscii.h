// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

// The text with A to Z in lower case and every other byte as it is, as names
// and keywords compare; UTF-8 beyond ASCII is left alone.
inline std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}
