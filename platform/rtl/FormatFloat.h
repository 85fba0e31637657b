// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Numbers written by a pattern, such as "#,##0.00;(#,##0.00);-".

#pragma once

#include "rtl/FormatSettings.h"

#include <string>
#include <string_view>

/// Writes value by pattern. A pattern has up to three sections separated by
/// ";": for positive values, for negative ones (shown without their sign)
/// and for a value that rounds to zero. An empty or missing negative section
/// gives the first one with the negative sign before it; a missing zero
/// section gives the first one. In a section:
/// - "0" is a digit, shown always; "#" a digit shown only when it counts;
///   the digits run from the first of them to the last, and the whole part
///   shows every digit it has;
/// - "." is where the decimal separator stands, and the places after it
///   are the fraction's, rounded half away from zero;
/// - "," anywhere in the whole part groups the whole digits as the
///   settings do;
/// - "E+" or "E-" (either case) followed by zeros writes an exponent with
///   at least that many digits, "E+" with its sign always;
/// - "%" multiplies the value by 100 and shows the percent sign;
/// - text in single or double quotes, and any other character, is shown as
///   it is, before or after the digits.
///
/// NaN and the infinities are "NAN", "INF" and "-INF".
std::string FormatFloat(std::string_view pattern, double value, const TFormatSettings& settings);

/// Raises EConvertError naming the pattern when FormatFloat cannot follow it:
/// more than three sections, digits on both sides of text, or a quote left open.
void CheckFloatFormat(std::string_view pattern);
