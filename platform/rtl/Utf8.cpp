// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "rtl/Utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// The top bit of each of eight bytes: none is set in eight bytes of ASCII.
constexpr std::uint64_t NonAscii = 0x8080'8080'8080'8080;

bool EightAreAscii(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return (word & NonAscii) == 0;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// How many bytes the sequence led by lead takes, and the range its second
// byte must lie in, which rules out overlong forms, surrogates and code
// points above U+10FFFF; a length of 0 for a byte no sequence starts with.
struct TSequence {
    std::size_t Length;
    unsigned char SecondMin;
    unsigned char SecondMax;
};

TSequence SequenceOf(unsigned char lead)
{
    if (lead < 0x80)
        return { 1, 0, 0 };
    if (lead >= 0xC2 && lead <= 0xDF)
        return { 2, 0x80, 0xBF };
    if (lead == 0xE0)
        return { 3, 0xA0, 0xBF };
    if (lead == 0xED)
        return { 3, 0x80, 0x9F };
    if (lead >= 0xE1 && lead <= 0xEF)
        return { 3, 0x80, 0xBF };
    if (lead == 0xF0)
        return { 4, 0x90, 0xBF };
    if (lead >= 0xF1 && lead <= 0xF3)
        return { 4, 0x80, 0xBF };
    if (lead == 0xF4)
        return { 4, 0x80, 0x8F };
    return { 0, 0, 0 };
}

} // namespace

std::size_t WellFormedUtf8Length(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Most text is ASCII, which is taken eight bytes at a time, the last
        // eight of a text at once too, over bytes already checked.
        constexpr std::size_t Eight = sizeof(std::uint64_t);
        if (text.size() >= Eight) {
            while (text.size() - pos >= Eight && EightAreAscii(text.data() + pos))
                pos += Eight;
            if (text.size() - pos < Eight && EightAreAscii(text.data() + text.size() - Eight))
                break;
        }
        if (pos == text.size())
            break;
        auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        auto sequence = SequenceOf(lead);
        if (sequence.Length == 0)
            return pos;
        if (text.size() - pos < sequence.Length)
            return pos;
        for (std::size_t i = 1; i < sequence.Length; ++i) {
            auto byte = static_cast<unsigned char>(text[pos + i]);
            bool fits = i == 1 ? byte >= sequence.SecondMin && byte <= sequence.SecondMax
                               : IsContinuation(byte);
            if (!fits)
                return pos;
        }
        pos += sequence.Length;
    }
    return text.size();
}

std::size_t CodePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        count += !IsContinuation(static_cast<unsigned char>(c));
    return count;
}

std::string_view FirstCodePoints(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t seen = 0; pos < text.size(); ++pos) {
        if (!IsContinuation(static_cast<unsigned char>(text[pos])) && seen++ == count)
            break;
    }
    return text.substr(0, pos);
}

std::u32string CodePointsOf(std::string_view text)
{
    std::u32string codePoints;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = SequenceOf(lead).Length;
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        codePoints += codePoint;
        i += length;
    }
    return codePoints;
}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    auto byte = [&](char32_t bits) { text += static_cast<char>(bits); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}
