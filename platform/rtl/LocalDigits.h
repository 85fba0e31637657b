// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "rtl/FormatSettings.h"

#include <string>
#include <string_view>

// Appends ASCII digits as the settings write digits.
void AppendDigits(std::string& text, std::string_view digits, const TFormatSettings& settings);

// Appends a whole number of 0 or more as the settings write digits, with
// zeros before it to make at least minDigits.
void AppendPaddedNumber(
    std::string& text, int number, int minDigits, const TFormatSettings& settings);

// Appends a number's whole digits, grouped as the settings group them when
// grouped is true.
void AppendWholeDigits(
    std::string& text, std::string_view digits, bool grouped, const TFormatSettings& settings);
