// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "rtl/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A sequence that is well formed, and one that is not, of each length.
struct TSequenceCase {
    const char* Name;
    std::string Bytes;
    bool Valid;
};

const TSequenceCase Sequences[] = {
    { "two bytes", "\xC3\xA4", true },
    { "three bytes", "\xE6\x97\xA5", true },
    { "four bytes", "\xF0\x9F\x98\x80", true },
    { "the last code point", "\xF4\x8F\xBF\xBF", true },
    { "a lone continuation", "\x80", false },
    { "an overlong two", "\xC0\xAF", false },
    { "an overlong three", "\xE0\x80\xAF", false },
    { "a surrogate", "\xED\xA0\x80", false },
    { "beyond U+10FFFF", "\xF4\x90\x80\x80", false },
    { "a byte no sequence starts with", "\xFF", false },
    { "a sequence cut short", "\xE6\x97", false },
};

// Each sequence at every position around the eight-byte steps that ASCII is
// read in, inside ASCII of every length up to a few steps.
TEST(Utf8Test, FindsTheFirstFaultWhereverItLies)
{
    for (auto& sequence : Sequences) {
        for (std::size_t before = 0; before <= 17; ++before) {
            for (std::size_t after : { 0, 1, 7, 8, 9 }) {
                std::string text
                    = std::string(before, 'a') + sequence.Bytes + std::string(after, 'z');
                std::optional<std::size_t> expected;
                if (!sequence.Valid)
                    expected = before;
                EXPECT_EQ(FindInvalidUtf8(text), expected)
                    << sequence.Name << " after " << before << " bytes, before " << after;
            }
        }
    }
}

TEST(Utf8Test, TakesAsciiOfEveryLengthAndReportsTheFirstOfTwoFaults)
{
    for (std::size_t length = 0; length <= 33; ++length)
        EXPECT_EQ(FindInvalidUtf8(std::string(length, '\x7F')), std::nullopt) << length;
    EXPECT_EQ(FindInvalidUtf8("abcdefghij\xC3\xA4klmnop\xFFqrstuvwxyz\x80"), 18u);
    EXPECT_EQ(FindInvalidUtf8(std::string("a\0b", 3)), std::nullopt);
}

} // namespace
