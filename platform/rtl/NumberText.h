// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Numbers written as the format settings write them, without a pattern.

#pragma once

#include "rtl/FormatSettings.h"

#include <cstdint>
#include <string>

/// Whether a number's whole digits are written in groups.
enum class TDigitGrouping { Ungrouped, Grouped };

/// value with at most precision significant digits, or with the fewest that
/// read back as the same double when precision is 0. Written with its digits
/// as they are, or, as printf's %g chooses, with an exponent ("1e+20") when it
/// is below 0.0001 or has more whole digits than the precision (15 for 0).
/// NaN and the infinities are "NAN", "INF" and "-INF".
std::string FloatToStr(
    double value, int precision, TDigitGrouping grouping, const TFormatSettings& settings);

/// The shortest text that std::from_chars reads back as the same double, the
/// same in every locale: "-1234.5", "1e+300", "nan", "inf".
std::string ShortestPlainText(double value);

/// A whole number in the settings' digits and negative sign.
std::string IntToStr(std::int64_t value, TDigitGrouping grouping, const TFormatSettings& settings);
