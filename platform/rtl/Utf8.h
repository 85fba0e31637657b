// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How many bytes at the start of text are well-formed UTF-8: all of them for
// valid text. Overlong forms, surrogates and code points beyond U+10FFFF are
// not well formed.
std::size_t WellFormedUtf8Length(std::string_view text);

// Where the first sequence of text that is not well-formed UTF-8 starts,
// counted in bytes from 0; none for valid text. Inline, as an optional
// returned from a function goes through memory in a way that stalls.
inline std::optional<std::size_t> FindInvalidUtf8(std::string_view text)
{
    std::size_t length = WellFormedUtf8Length(text);
    if (length == text.size())
        return std::nullopt;
    return length;
}

// The number of code points in valid UTF-8.
std::size_t CodePointCount(std::string_view text);

// The first count code points of valid UTF-8, or all of it when it has fewer.
std::string_view FirstCodePoints(std::string_view text, std::size_t count);

// The code points of valid UTF-8.
std::u32string CodePointsOf(std::string_view text);

// Appends the UTF-8 of one code point.
void AppendUtf8(std::string& text, char32_t codePoint);
