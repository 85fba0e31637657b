// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Date-time values written out by a format string.

#pragma once

#include "DateTime.h"
#include "FormatSettings.h"

#include <string>
#include <string_view>

/// Letters, in either case: y/yy two-digit year, yyy+ four-digit year; m/mm month,
/// or minutes right after an hour specifier; d/dd day; h/hh hour (0-23); n/nn
/// minutes; s/ss seconds; z/zz milliseconds, zzz three-digit milliseconds. "/" and
/// ":" become the settings' separators; text in single or double quotes is copied
/// without them, and any other character as it is. Raises EConvertError for a
/// value DecodeDateTime rejects.
std::string FormatDateTime(
    std::string_view format, TDateTime value, const TFormatSettings& settings);
/// The same with the program-wide FormatSettings().
std::string FormatDateTime(std::string_view format, TDateTime value);
