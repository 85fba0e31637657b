// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "rtl/FormatSettings.h"

class QLocale;

// The short date format, date separator and time separator of locale, and
// how it writes numbers: its separators, grouping, digits, signs and currency
// format. The year of the format always has four digits. The C locale, which
// means no locale was chosen, gives TFormatSettings::YearFirst().
TFormatSettings FormatSettingsOf(const QLocale& locale);

// Fills the program-wide format settings from the user's locale.
void ReadSystemFormatSettings();

// Sets the program-wide words of yes/no values to the user's language, from
// the translations installed.
void ReadYesNoWords();
