// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Numbers read from text written as the format settings write them.

#pragma once

#include "rtl/FormatSettings.h"

#include <optional>
#include <string>
#include <string_view>

/// The number in text, in the plain form std::from_chars reads ("-1234.5",
/// "1e+20"): empty for a blank text, none for one that is no number.
///
/// A number is an optional sign, whole digits, the decimal separator and
/// fraction digits, and an optional exponent (e or E, a sign and digits). The
/// settings' digits and ASCII digits are both taken, the negative sign as
/// well as "-" and the minus sign U+2212, and the thousand separator between
/// whole digits wherever it stands between groups as the settings make them
/// ("1.234.567" in German, "12,34,567" in India); any space stands for a
/// separator that is one, and an apostrophe for a right single quote. Where
/// the decimal separator is not ASCII, "." is taken for it too. "INF",
/// "INFINITY" and "NAN", in any case, are the special values. Blanks around
/// the number and the marks that keep a text's direction are left out.
std::optional<std::string> PlainNumber(std::string_view text, const TFormatSettings& settings);
