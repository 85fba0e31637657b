// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Date-time values read from text.

#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <string_view>

/// Reads a date as three numbers separated by the date separator, in the settings'
/// date order, except that a first number of more than two digits makes it
/// year-month-day. One- and two-digit years fall within 50 years of the current
/// one. An optional time of hours[:minutes[:seconds]] follows after blanks.
/// Raises EConvertError "'text' is not a valid date and time" for anything else.
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings);
/// The same with the program-wide FormatSettings().
TDateTime StrToDateTime(std::string_view text);
